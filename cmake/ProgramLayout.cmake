# Where the program's files go when installed, and the same layout's relative paths for the
# programs, which find their data from their own location so that an installation can move to
# another prefix. Included before the sources, which read the generated header.
include(GNUInstallDirs)

set(ORVELLE_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/orvelle)
# Debian wants a package's documents under share/doc/<package>, whatever the project is called.
set(ORVELLE_INSTALL_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/orvelle)
# orvelle-picture is started by orvelle-cli only: it stays off the PATH.
set(ORVELLE_INSTALL_HELPERDIR ${CMAKE_INSTALL_LIBEXECDIR}/orvelle)

function(orvelle_relative_dir variable from to)
    cmake_path(ABSOLUTE_PATH from BASE_DIRECTORY ${CMAKE_INSTALL_PREFIX} NORMALIZE)
    cmake_path(ABSOLUTE_PATH to BASE_DIRECTORY ${CMAKE_INSTALL_PREFIX} NORMALIZE)
    file(RELATIVE_PATH relative ${from} ${to})
    set(${variable} ${relative} PARENT_SCOPE)
endfunction()
orvelle_relative_dir(ORVELLE_DATA_FROM_PROGRAMS ${CMAKE_INSTALL_BINDIR} ${ORVELLE_INSTALL_DATADIR})
orvelle_relative_dir(ORVELLE_DOC_FROM_PROGRAMS ${CMAKE_INSTALL_BINDIR} ${ORVELLE_INSTALL_DOCDIR})
orvelle_relative_dir(ORVELLE_HELPERS_FROM_PROGRAMS ${CMAKE_INSTALL_BINDIR}
    ${ORVELLE_INSTALL_HELPERDIR})
orvelle_relative_dir(ORVELLE_PROGRAMS_FROM_HELPERS ${ORVELLE_INSTALL_HELPERDIR}
    ${CMAKE_INSTALL_BINDIR})

# The version and those paths, for every program (through the settings library).
set(ORVELLE_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
configure_file(${CMAKE_CURRENT_LIST_DIR}/ProgramBuild.h.in
    ${ORVELLE_GENERATED_DIR}/core/settings/ProgramBuild.h @ONLY)

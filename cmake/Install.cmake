# What `cmake --install` puts where (GNUInstallDirs, under any prefix), and the files made for it:
# man pages and the changelog gzipped as Debian wants them, the metainfo with the version.
set(ORVELLE_DIST_DIR ${CMAKE_BINARY_DIR}/dist)
find_program(ORVELLE_GZIP gzip REQUIRED)

# Configures dist/NAME.in into the build tree and gzips it, reproducibly (no name, no time stamp).
function(orvelle_gzipped_file source name)
    configure_file(${source} ${ORVELLE_DIST_DIR}/${name} @ONLY)
    add_custom_command(OUTPUT ${ORVELLE_DIST_DIR}/${name}.gz
        COMMAND ${ORVELLE_GZIP} -9nkf ${ORVELLE_DIST_DIR}/${name}
        DEPENDS ${ORVELLE_DIST_DIR}/${name}
        COMMENT "Compressing ${name}"
        VERBATIM)
    set_property(GLOBAL APPEND PROPERTY ORVELLE_GZIPPED_FILES ${ORVELLE_DIST_DIR}/${name}.gz)
endfunction()

install(TARGETS orvelle-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
orvelle_gzipped_file(${PROJECT_SOURCE_DIR}/dist/man/orvelle-cli.1.in orvelle-cli.1)
install(FILES ${ORVELLE_DIST_DIR}/orvelle-cli.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/maps/demo.qmap DESTINATION ${ORVELLE_INSTALL_DATADIR})
install(FILES ${PROJECT_SOURCE_DIR}/dist/copyright DESTINATION ${ORVELLE_INSTALL_DOCDIR})
orvelle_gzipped_file(${PROJECT_SOURCE_DIR}/dist/changelog.in changelog)
install(FILES ${ORVELLE_DIST_DIR}/changelog.gz DESTINATION ${ORVELLE_INSTALL_DOCDIR})

if(ORVELLE_GUI)
    install(TARGETS orvelle RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    install(TARGETS orvelle-picture RUNTIME DESTINATION ${ORVELLE_INSTALL_HELPERDIR})
    orvelle_gzipped_file(${PROJECT_SOURCE_DIR}/dist/man/orvelle.1.in orvelle.1)
    install(FILES ${ORVELLE_DIST_DIR}/orvelle.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    install(DIRECTORY ${PROJECT_SOURCE_DIR}/skin DESTINATION ${ORVELLE_INSTALL_DATADIR})
    install(FILES ${PROJECT_SOURCE_DIR}/dist/readme.txt DESTINATION ${ORVELLE_INSTALL_DOCDIR})
    install(FILES ${PROJECT_SOURCE_DIR}/dist/orvelle.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES ${PROJECT_SOURCE_DIR}/dist/orvelle.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
    install(FILES ${PROJECT_SOURCE_DIR}/dist/orvelle-map.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME orvelle.xml)
    configure_file(${PROJECT_SOURCE_DIR}/dist/org.example.orvelle.metainfo.xml.in
        ${ORVELLE_DIST_DIR}/org.example.orvelle.metainfo.xml @ONLY)
    install(FILES ${ORVELLE_DIST_DIR}/org.example.orvelle.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
endif()

get_property(gzipped GLOBAL PROPERTY ORVELLE_GZIPPED_FILES)
add_custom_target(orvelle_dist_files ALL DEPENDS ${gzipped})

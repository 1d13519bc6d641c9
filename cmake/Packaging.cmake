# `cpack -G DEB` in the build tree makes orvelle_<version>_<arch>.deb of what the install rules
# put under /usr; its library dependencies come from the binaries (dpkg-shlibdeps).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orvelle)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Orvelle developers")
set(CPACK_PACKAGE_CONTACT "Orvelle developers <orvelle-dev@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "viewer and editor for the world map of an online game")
# Lines as the package shows them (dpkg wants them under 80 characters), paragraphs apart.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "Orvelle opens the world map of an online game, a file of zones that are grids"
    "of 361 by 361 locations, and shows a zone as a zoomable textured picture with a"
    "minimap. Locations can be selected and edited (terrain, roads, monsters,"
    "radiation, domes, buildings, clans, signs, flags and notes), autopilot routes"
    "planned and portals followed. Every change can be undone, and a recovery copy"
    "is kept while the map has unsaved changes."
    ""
    "The console tool orvelle-cli converts maps, prints their contents, finds routes"
    "and draws pictures of zones without the window. The user interface is in"
    "Russian.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What the binaries load at run time without linking it: the toolkit's display plugin.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
# The short help opens through xdg-open; the layout's condensed font face and the toolkit's
# Russian texts.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, fonts-dejavu-extra, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)

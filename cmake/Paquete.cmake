# `cpack -G DEB` in the build folder makes tarvilo_VERSION_ARCH.deb from the
# install rules. Its dependencies are the shared libraries the programs load,
# as dpkg-shlibdeps finds them, plus Qt's Spanish texts, which are read at
# run time rather than linked.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tarvilo)
set(CPACK_PACKAGE_VENDOR VELMARIS)
# A name and an address, as Debian requires of a maintainer. The default is
# the project's own; whoever builds and hands out the package names
# themselves here.
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "VELMARIS <tarvilo@velmaris.example>"
    CACHE STRING "Maintainer of the Debian package: Name <address>")
set(CPACK_PACKAGE_CONTACT "${CPACK_DEBIAN_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Scripts SQL para once motores a partir del esquema de una base de datos Access")
set(CPACK_PACKAGE_DESCRIPTION
    "Tarvilo lee el esquema de una base de datos de Microsoft Access (.mdb, Jet 3 y Jet 4) y escribe los scripts SQL \
que crean sus tablas, claves e índices en SQL Server, Oracle, SQLBase, Sybase, MySQL, InterBase, Pervasive, \
PostgreSQL, Progress y DB2: con el asistente tarvilo o con la línea de órdenes tarvilo-cli.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION database)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(TARVILO_BUILD_WIZARD)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS qt6-translations-l10n)
endif()
include(CPack)

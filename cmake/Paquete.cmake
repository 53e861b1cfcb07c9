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
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "scripts SQL para doce motores a partir de una base de datos Access")
# Lines of at most 80 characters, as Debian's tools show them; CPack starts
# each with a space and turns an empty one into the paragraph mark.
set(CPACK_PACKAGE_DESCRIPTION
    "Tarvilo lee el esquema de una base de datos de Microsoft Access (.mdb,
Jet 3 y Jet 4) y escribe los scripts SQL que crean sus tablas, con sus
columnas, claves primarias e índices, en SQL Server 6.5 y 7.0, Oracle 8,
SQLBase, Sybase, MySQL, InterBase, Pervasive, PostgreSQL, Progress, DB2 y
SQLite.
La base de datos solo se lee: nunca se cambia.

Cada script puede borrar antes las tablas, llevar los índices en un archivo
aparte, otorgar permisos a un usuario, adaptarse a las versiones actuales de
su motor y escribir las relaciones como claves foráneas; las equivalencias de
tipos de cada motor pueden cambiarse.
")
if(TARVILO_BUILD_WIZARD)
  string(APPEND CPACK_PACKAGE_DESCRIPTION "
Trae el asistente gráfico tarvilo, de seis pasos, y la línea de órdenes
tarvilo-cli, que escriben los mismos scripts.")
  set(CPACK_DEBIAN_PACKAGE_DEPENDS qt6-translations-l10n)
else()
  string(APPEND CPACK_PACKAGE_DESCRIPTION "
Trae la línea de órdenes tarvilo-cli.")
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION database)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Stripped by cmake/QuitoSimbolos.cmake as dh_strip strips, rather than by
# CPack's plain strip, which leaves the compiler's .comment section behind.
set(CPACK_STRIP_FILES OFF)
set(CPACK_TARVILO_STRIP "${CMAKE_STRIP}")
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/QuitoSimbolos.cmake)
include(CPack)

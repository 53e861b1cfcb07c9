# Run by cpack on the files it is about to package: strips each ELF file as
# Debian's dh_strip does, of its symbols and debugging information and of the
# compiler's .comment and .note sections, which no user of the package needs.
# The programs in the build folder keep theirs for the debugger.
file(GLOB_RECURSE archivos LIST_DIRECTORIES false "${CPACK_TEMPORARY_DIRECTORY}/*")
foreach(archivo IN LISTS archivos)
  if(IS_SYMLINK "${archivo}")
    continue()
  endif()
  file(READ "${archivo}" cabecera LIMIT 4 HEX)
  if(NOT cabecera STREQUAL "7f454c46")
    continue()
  endif()
  execute_process(
    COMMAND "${CPACK_TARVILO_STRIP}" --remove-section=.comment --remove-section=.note "${archivo}"
    RESULT_VARIABLE estado
    ERROR_VARIABLE error)
  if(NOT estado EQUAL 0)
    message(FATAL_ERROR "No se pudieron quitar los símbolos de ${archivo}: ${error}")
  endif()
endforeach()

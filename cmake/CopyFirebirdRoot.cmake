# cmake -DSOURCE=<system engine root> -DDEST=<copy> -P CopyFirebirdRoot.cmake
# Copies the Firebird 3 engine root (messages, character sets, plugins) and writes a firebird.conf
# with ServerMode = Classic, so that several processes (the service, a test's own connection,
# isql-fb) may open one database file through the embedded engine. Symbolic links to the system
# root do not work (the character sets are then not found), so the files are copied. Any failure
# stops the build.
foreach(required firebird.msg plugins.conf intl plugins/libEngine12.so)
  if(NOT EXISTS "${SOURCE}/${required}")
    message(FATAL_ERROR "Firebird engine root ${SOURCE} has no ${required} (package firebird3.0-server-core)")
  endif()
endforeach()

set(stage "${DEST}.tmp")
file(REMOVE_RECURSE "${stage}" "${DEST}")
file(MAKE_DIRECTORY "${stage}")
set(items firebird.msg plugins.conf intl plugins)
if(EXISTS "${SOURCE}/UDF")
  list(APPEND items UDF)
endif()
foreach(item IN LISTS items)
  execute_process(COMMAND cp -rL "${SOURCE}/${item}" "${stage}/" COMMAND_ERROR_IS_FATAL ANY)
endforeach()
set(conf "")
if(EXISTS "${SOURCE}/firebird.conf")
  file(READ "${SOURCE}/firebird.conf" conf)
endif()
file(WRITE "${stage}/firebird.conf"
     "${conf}\n# Several processes may open one database file at a time.\nServerMode = Classic\n")
file(RENAME "${stage}" "${DEST}")

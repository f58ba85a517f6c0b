# Converts the UTF-8 script sources and the item table to CP932, the encoding of the
# built-in copies. The build fails on a character CP932 cannot hold.
#   cmake -DSRC=<data/scripts> -DEXTRA=<data/items.txt> -DOUT=<res/TEXT> -DSTAMP=<file> -P convert_scripts.cmake
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
file(GLOB sources ${SRC}/*.txt)
list(APPEND sources ${EXTRA})
foreach(src ${sources})
  get_filename_component(name ${src} NAME_WE)
  string(TOUPPER ${name} upper)
  execute_process(COMMAND iconv -f UTF-8 -t CP932 ${src}
                  OUTPUT_FILE ${OUT}/${upper}.txt
                  RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${src}: cannot be written in CP932: ${err}")
  endif()
endforeach()
file(TOUCH ${STAMP})

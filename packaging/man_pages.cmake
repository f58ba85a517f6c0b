# SPDX-License-Identifier: MIT
# Run when the project is installed: fills in the manual pages for the prefix being
# installed into and gzips them (-n: no name or time stamp in the archive).
#   QM_MAN_SOURCE  folder of quillmarsh.6.in and qmidi.1.in
#   QM_MAN_OUT     folder the .gz files are written to
#   QM_DATADIR     the data folder, relative to the prefix or absolute
#   PROJECT_VERSION, QM_SOUNDFONT
if(IS_ABSOLUTE "${QM_DATADIR}")
  set(CMAKE_INSTALL_FULL_DATADIR "${QM_DATADIR}")
else()
  set(CMAKE_INSTALL_FULL_DATADIR "${CMAKE_INSTALL_PREFIX}/${QM_DATADIR}")
endif()
foreach(page quillmarsh.6 qmidi.1)
  configure_file("${QM_MAN_SOURCE}/${page}.in" "${QM_MAN_OUT}/${page}" @ONLY)
  execute_process(COMMAND gzip -9nc "${QM_MAN_OUT}/${page}"
                  OUTPUT_FILE "${QM_MAN_OUT}/${page}.gz" RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "gzip ${QM_MAN_OUT}/${page} failed")
  endif()
endforeach()

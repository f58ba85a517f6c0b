# SPDX-License-Identifier: MIT
# What the library installs: libquillmarsh-midi.so.1 (component "runtime"); the
# public headers under include/quillmarsh/midi, the .so link, quillmarsh-midi.pc
# and the CMake package QuillmarshMidi (component "dev"). Only the headers listed
# here install; any other header under midi/ is internal.
include(CMakePackageConfigHelpers)

set(QM_MIDI_PUBLIC_HEADERS
    BigBlocks.h EventArena.h EventItem.h EventItems.h EventLong.h EventMode.h EventShort.h
    EventTrack.h Events.h FileStream.h ListIntItems.h LoadBudget.h MMTimer.h MMTimerDriver.h
    ManualTimerDriver.h MidiDevices.h MidiExport.h MidiLongMsgBufItems.h MidiLoopMarkers.h
    MidiLoops.h MidiMetronome.h MidiNoticeWindow.h MidiPlayDevices.h MidiPlayV.h MidiRender.h
    PortConfigs.h WaitItems.h midi.h)
set(QM_MIDI_PUBLIC_BACKEND_HEADERS
    FluidSynthBackend.h MidiOutBackend.h OutputLevel.h RecordBackend.h SharedPortBackend.h)
# For the tests that compile each installed header alone.
set(QM_MIDI_INSTALLED_HEADERS ${QM_MIDI_PUBLIC_HEADERS} MidiVersion.h)
foreach(h ${QM_MIDI_PUBLIC_BACKEND_HEADERS})
  list(APPEND QM_MIDI_INSTALLED_HEADERS backend/${h})
endforeach()
set(QM_MIDI_INSTALLED_HEADERS ${QM_MIDI_INSTALLED_HEADERS} PARENT_SCOPE)
set(QM_MIDI_GENERATED ${QM_MIDI_GENERATED} PARENT_SCOPE)

set(QM_MIDI_INCLUDE ${CMAKE_INSTALL_INCLUDEDIR}/quillmarsh/midi)
set(QM_MIDI_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/QuillmarshMidi)

install(TARGETS quillmarsh-midi EXPORT QuillmarshMidiTargets
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT runtime NAMELINK_COMPONENT dev)
list(TRANSFORM QM_MIDI_PUBLIC_HEADERS PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
list(TRANSFORM QM_MIDI_PUBLIC_BACKEND_HEADERS PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/backend/)
install(FILES ${QM_MIDI_PUBLIC_HEADERS} ${QM_MIDI_GENERATED}/MidiVersion.h
        DESTINATION ${QM_MIDI_INCLUDE} COMPONENT dev)
install(FILES ${QM_MIDI_PUBLIC_BACKEND_HEADERS} DESTINATION ${QM_MIDI_INCLUDE}/backend COMPONENT dev)

install(EXPORT QuillmarshMidiTargets NAMESPACE QuillmarshMidi:: FILE QuillmarshMidiTargets.cmake
        DESTINATION ${QM_MIDI_CMAKEDIR} COMPONENT dev)
configure_package_config_file(${CMAKE_CURRENT_SOURCE_DIR}/package/QuillmarshMidiConfig.cmake.in
                              ${CMAKE_CURRENT_BINARY_DIR}/QuillmarshMidiConfig.cmake
                              INSTALL_DESTINATION ${QM_MIDI_CMAKEDIR})
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/QuillmarshMidiConfigVersion.cmake
                                 VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/QuillmarshMidiConfig.cmake
              ${CMAKE_CURRENT_BINARY_DIR}/QuillmarshMidiConfigVersion.cmake
        DESTINATION ${QM_MIDI_CMAKEDIR} COMPONENT dev)

# The .pc file names the prefix it is installed under (cmake --install --prefix
# chooses it at install time), so it is written when installing.
set(QM_MIDI_PC ${CMAKE_CURRENT_BINARY_DIR}/quillmarsh-midi.pc)
install(CODE "
  set(QM_PC_LIBDIR \"${CMAKE_INSTALL_LIBDIR}\")
  set(QM_PC_INCLUDEDIR \"${CMAKE_INSTALL_INCLUDEDIR}\")
  set(QM_PC_VERSION \"${PROJECT_VERSION}\")
  configure_file(\"${CMAKE_CURRENT_SOURCE_DIR}/package/quillmarsh-midi.pc.in\" \"${QM_MIDI_PC}\" @ONLY)
" COMPONENT dev)
install(FILES ${QM_MIDI_PC} DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT dev)

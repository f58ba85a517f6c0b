# Run by CPack on the staged files before the Debian package is made: the game moves
# from usr/bin to usr/games, where Debian keeps games.
set(staged ${CPACK_TEMPORARY_DIRECTORY}/usr)
if(NOT EXISTS ${staged}/bin/quillmarsh)
  message(FATAL_ERROR "the game is not staged at ${staged}/bin/quillmarsh")
endif()
file(MAKE_DIRECTORY ${staged}/games)
file(RENAME ${staged}/bin/quillmarsh ${staged}/games/quillmarsh)

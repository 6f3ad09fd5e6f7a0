# The Debian package: cpack -G DEB in a build folder (tools/package does it all).
set(CPACK_PACKAGE_NAME vexa)
set(CPACK_PACKAGE_VENDOR "VEXA")
# VEXA has no mail address; .invalid is the top-level domain reserved for saying so.
set(CPACK_PACKAGE_CONTACT "VEXA developers <vexa@vexa.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION
  "Players take turns drawing short lines through three neighbouring grid points
of a board of squares; you may touch your own lines but never the opponent's,
and whoever cannot move loses. Each player is a human or a computer of strength
0 to 5. The package also holds vexa-cli, the engine in a terminal, and a few
example boards.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# Dependencies are read off the programs' shared libraries by dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's own dialogs (the colour picker, the buttons of message boxes) speak German only
# with these translations, which Qt loads at run time, so the game depends on them;
# CPack adds the libraries found by dpkg-shlibdeps to this list.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-translations-l10n")
# CPack's strip keeps the .comment section (the compiler's version string), which
# Debian's own packaging tools remove from every program.
foreach(program IN ITEMS vexa vexa-cli)
  if(TARGET ${program} AND CMAKE_OBJCOPY)
    install(CODE "
      if(CMAKE_INSTALL_DO_STRIP)
        execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
          \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${program}\"
          COMMAND_ERROR_IS_FATAL ANY)
      endif()")
  endif()
endforeach()
set(CPACK_GENERATOR DEB)
include(CPack)

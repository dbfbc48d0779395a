# Read by cpack for each generator it runs (CPACK_PROJECT_CONFIG_FILE).
# Debian keeps a game's program in /usr/games (its policy for the games section; lintian's
# package-section-games-but-contains-no-game). The install rules read the folder when they
# run, so `cmake --install` keeps bin/; the data stays in share/dealer, which the program
# finds as ../share/dealer from either folder.
if(CPACK_GENERATOR STREQUAL "DEB")
  set(ENV{DEALER_PACKAGE_BINDIR} games)
endif()

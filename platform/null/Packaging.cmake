# The null backend's program is for tests and for reading: installed where
# any program goes, with no desktop entry, icon or package of its own.
include(GNUInstallDirs)
install(TARGETS marrow RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

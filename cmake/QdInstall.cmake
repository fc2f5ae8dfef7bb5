# What `cmake --install` puts where:
#   bin/qd5293                              the command-line program
#   bin/qd5293-printer-app                  the printer application
#   lib/qd5293/libqdplatform.so, spoolss.so the platform library and the spooler's library
#   lib/qd5293/driver/                      the driver directory: EPD file, modules, data
#   <QD_CUPS_SERVERBIN>/filter/rastertoqd5293  the CUPS filter (default lib/cups: /usr/lib/cups
#                                           for the prefix /usr, where CUPS looks for filters)
#   <QD_CUPS_PPD_DIR>/QD5293.ppd            the PPD (default share/ppd/qd5293)
#   share/man/man1, man8                    the manual pages (man/)
#   share/bash-completion/completions/qd5293  bash completion of qd5293
#   <QD_SYSTEMD_UNIT_DIR>/qd5293-printer-app.service  the printer application's service
#                                           (default lib/systemd/system)
# Installed programs and modules find the platform library relative to themselves, so the
# tree may be installed under any prefix.
set(QD_CUPS_SERVERBIN "lib/cups" CACHE STRING "CUPS' program directory, relative to the prefix or absolute")
set(QD_CUPS_PPD_DIR "share/ppd/qd5293" CACHE STRING "Directory of the PPD file, relative to the prefix or absolute")
set(QD_SYSTEMD_UNIT_DIR "lib/systemd/system" CACHE STRING "Directory of systemd's system units, relative to the prefix or absolute")

set(QD_MODULE_TARGETS QD5293km QD5293ra RB3817um RB3817cm RB3817ui rb3817rc)
set_target_properties(${QD_MODULE_TARGETS} PROPERTIES INSTALL_RPATH "$ORIGIN/..")
set_target_properties(qdplatform spoolss PROPERTIES INSTALL_RPATH "$ORIGIN")
set_target_properties(qd5293 qd5293-printer-app PROPERTIES INSTALL_RPATH "$ORIGIN/../${QD_INSTALL_LIBDIR}")
if(TARGET rastertoqd5293)
set_target_properties(rastertoqd5293 PROPERTIES INSTALL_RPATH
  "$ORIGIN/../../qd5293;${CMAKE_INSTALL_PREFIX}/${QD_INSTALL_LIBDIR}")
install(TARGETS rastertoqd5293 RUNTIME DESTINATION ${QD_CUPS_SERVERBIN}/filter)
endif()

install(TARGETS qd5293 qd5293-printer-app RUNTIME DESTINATION bin)
install(TARGETS qdplatform LIBRARY DESTINATION ${QD_INSTALL_LIBDIR})
install(TARGETS spoolss LIBRARY DESTINATION ${QD_INSTALL_LIBDIR})
install(TARGETS ${QD_MODULE_TARGETS} LIBRARY DESTINATION ${QD_INSTALL_LIBDIR}/driver)
# The data files of the driver directory (the modules come from their targets above).
install(DIRECTORY ${QD_DRIVER_DIR}/ DESTINATION ${QD_INSTALL_LIBDIR}/driver
  PATTERN "*.so" EXCLUDE)
install(FILES ${QD_PPD_FILE} DESTINATION ${QD_CUPS_PPD_DIR})

if(QD_BUILD_MAN)
  install(FILES ${QD_MAN_PAGES} DESTINATION share/man/man1)
endif()
install(FILES man/rastertoqd5293.8 DESTINATION share/man/man8)
install(FILES tools/qd5293/qd5293.bash-completion DESTINATION share/bash-completion/completions
  RENAME qd5293)
# The unit starts the program where the configured prefix puts it (CMAKE_INSTALL_PREFIX,
# not a prefix given only to cmake --install).
set(QD_FULL_BINDIR ${CMAKE_INSTALL_PREFIX}/bin)
configure_file(tools/pappl/systemd/qd5293-printer-app.service.in
  ${CMAKE_BINARY_DIR}/systemd/qd5293-printer-app.service @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/systemd/qd5293-printer-app.service
  DESTINATION ${QD_SYSTEMD_UNIT_DIR})

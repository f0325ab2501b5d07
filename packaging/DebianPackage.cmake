# The Debian package scripts/package builds with CPack: one binary package
# holding what the install rules above put under /usr, its dependencies
# computed from the binaries (dpkg-shlibdeps), and a post-install step that
# reloads the udev rules.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME veltrane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Veltrane")
set(CPACK_PACKAGE_CONTACT "Veltrane Software for Linux <linux@veltrane.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "configuration utility for Veltrane gaming peripherals")
# CPack puts the summary first and indents these lines itself (an empty
# line becomes the " ." of a new paragraph).
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"Veltrane Software configures Veltrane's USB mice (on their cable or through
their wireless receiver), keyboards, lighted mouse pads and headsets:
lighting effects and per-key colours, music-reactive lighting, DPI stages and
report rate, button and key assignments, macros recorded from live input,
recoil patterns and the update check. Settings live in per-device profiles.

The package holds the program, veltrane-ctl to change the running
program's devices from the shell, and the udev rule that lets the user at the
seat reach the devices without root rights.")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.veltrane.com/")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The interface's Thai and Chinese faces are the Noto packages' fonts
# (shlibdeps adds the libraries after these).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-core, fonts-noto-cjk")
# udevadm is called only when it is there; the desktop reaches the devices
# through the seat's uaccess tag, which needs systemd's logind.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "udev")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "pulseaudio | pipewire-pulse")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_CURRENT_SOURCE_DIR}/debian/postinst)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
# Absolute destinations (the udev rule's folder) go into the package too.
set(CPACK_SET_DESTDIR ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_PREFIX /usr)

# The copyright and the changelog Debian wants beside every package.
set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/veltrane)
set(changelog ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
add_custom_command(OUTPUT ${changelog}
  COMMAND ${VELTRANE_GZIP} -9 -n -c ${CMAKE_CURRENT_SOURCE_DIR}/debian/changelog > ${changelog}
  DEPENDS debian/changelog VERBATIM)
add_custom_target(veltrane_changelog ALL DEPENDS ${changelog})
install(FILES ${changelog} debian/copyright DESTINATION ${doc_dir})

include(CPack)

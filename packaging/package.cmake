# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package: `cpack -G DEB` in the build folder makes sylvanor_VERSION_ARCH.deb from
# what `cmake --install` puts in place. The libraries it needs are found by dpkg-shlibdeps; the
# Qt plugins it loads at run time (the X11 platform, TIFF) are named here, and a Japanese font
# for the panel is recommended.
set(CPACK_PACKAGE_NAME sylvanor)
set(CPACK_PACKAGE_VENDOR "Sylvanor project")
set(CPACK_PACKAGE_CONTACT "Sylvanor project")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "draw a recursive tree")
set(CPACK_PACKAGE_DESCRIPTION
    "Sylvanor draws a recursive tree. Set the trunk, the branches, their spread and a few options in a panel (its texts are Japanese); grow or shrink the tree a level at a time, apply presets, keep ten named trees, and save the picture as JPEG, TIFF, GIF, PNG or BMP. The command sylvanor-render draws the same trees without a window, also as exact SVG.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-image-formats-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-cjk | fonts-ipafont-gothic | fonts-vlgothic")
include(CPack)

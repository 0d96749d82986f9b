# The Debian package (`make package`, from the Release build): the installed program, its
# libraries and its desktop files. The dependencies come from what the program and the libraries
# link, plus what the window needs that no link shows.

# Installing needs only what is installed: `make package` builds just that, and CPack's install
# step must not build the tests and benchmarks as well.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tarvolin)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH})
set(CPACK_PACKAGE_CONTACT "Morvatek <tarvolin@example.org>")
set(CPACK_PACKAGE_VENDOR Morvatek)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "frequency response of linear analogue circuits")
set(CPACK_PACKAGE_DESCRIPTION [=[
Tarvolin computes the frequency response of small linear analogue circuits
(resistors, coils, capacitors, operational amplifiers) and draws it as a Bode or
locus diagram. One part can be stepped through a family of values. The diagrams
can be copied, printed and saved as EMF, SVG, PDF or PNG; a batch mode writes
CSV. The user interface is German.]=])
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://tarvolin.example.org/)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The program's own libraries come with the package; dpkg-shlibdeps must know them as such. It
# runs in the staging folder, hence the relative path.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS usr/${TARVOLIN_INSTALL_LIBDIR})
# The pages ask for Arial, which fontconfig maps to Liberation Sans.
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-liberation)
# Without them the window still works: Qt's own dialogs speak English, a Wayland desktop runs
# the window through XWayland, and the toolbar shows the style's pictures.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, qt6-wayland, adwaita-icon-theme")

include(CPack)

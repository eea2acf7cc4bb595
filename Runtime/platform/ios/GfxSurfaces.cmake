# The least of the graphics device the shell needs until the device exists:
# surface records around the shell's GL names, the render target, the
# target blit, the extension query and the stand-in present.
find_package(PkgConfig REQUIRED)
pkg_check_modules(VELTO_GLES REQUIRED IMPORTED_TARGET GLOBAL glesv2)
velto_module(velto_platform_gfx
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/GfxSurfaceEntryPoints.cpp
        ${CMAKE_CURRENT_LIST_DIR}/GfxPresentEntryPoints.cpp
        ${CMAKE_CURRENT_LIST_DIR}/GfxBlitProgram.cpp
        ${CMAKE_CURRENT_LIST_DIR}/GfxBlitToSystemSurface.cpp
        ${CMAKE_CURRENT_LIST_DIR}/DisplayListEntryPoints.cpp
    DEPENDS velto_platform_player velto_gfxdevice PkgConfig::VELTO_GLES)

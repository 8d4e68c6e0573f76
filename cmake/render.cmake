# The window back end: SDL2 + OpenGL + Dear ImGui. Headless runs never touch it.
# Debian ships ImGui's SDL2 and OpenGL3 back ends only as example sources, so they are compiled
# here. The OpenGL3 one loads its few GL entry points through the loader header the same package
# ships (it opens libGL at run time); our own renderer calls the entry points libGL exports.
if(EMSCRIPTEN)
  # The web sysroot's imgui library carries its back ends, built for ES 3.
  set(imgui_backend_sources)
  set(IMGUI_BACKENDS ${SP_WEB_SYSROOT}/include/imgui)
else()
  pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)
  set(IMGUI_BACKENDS /usr/share/doc/libimgui-dev/examples/backends)
  set(imgui_backend_sources ${IMGUI_BACKENDS}/imgui_impl_sdl.cpp ${IMGUI_BACKENDS}/imgui_impl_opengl3.cpp)
  # Third-party code: its warnings are not ours to fix.
  set_source_files_properties(${imgui_backend_sources} PROPERTIES COMPILE_OPTIONS "-w")
endif()

file(GLOB_RECURSE render_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/engine/render/*.cpp)
add_library(sp_render STATIC ${render_sources} ${imgui_backend_sources})
target_include_directories(sp_render PUBLIC ${CMAKE_SOURCE_DIR} PRIVATE /usr/include/imgui/backends)
target_link_libraries(sp_render PUBLIC sp_engine SDL2::SDL2 OpenGL::GL PkgConfig::IMGUI ${CMAKE_DL_LIBS})
if(EMSCRIPTEN)
  target_link_libraries(sp_render PUBLIC sp_stb_image_write)
endif()

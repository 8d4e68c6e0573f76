# The window back end, with Dear ImGui's SDL2 and OpenGL3 back ends compiled from the package's
# example sources (Debian ships them as sources only).
set(IMGUI_BACKENDS /usr/share/doc/libimgui-dev/examples/backends)
file(GLOB_RECURSE render_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/engine/render/*.cpp)
if(render_sources)
  add_library(sp_render STATIC ${render_sources})
  target_link_libraries(sp_render PUBLIC sp_engine OpenGL::GL ${CMAKE_DL_LIBS})
  target_include_directories(sp_render PUBLIC ${CMAKE_SOURCE_DIR})
else()
  add_library(sp_render INTERFACE)
  target_link_libraries(sp_render INTERFACE sp_engine)
endif()

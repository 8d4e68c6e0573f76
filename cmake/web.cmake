# The web build's libraries: the wasm sysroot scripts/web-deps.sh builds from Debian's source
# packages, under the target names the native build gets from find_package, so every folder's
# CMake stays the same.
if(NOT SP_WEB_SYSROOT OR NOT EXISTS "${SP_WEB_SYSROOT}/.complete")
  message(FATAL_ERROR "SP_WEB_SYSROOT must name a sysroot built by scripts/web-deps.sh (use make web)")
endif()
set(web_inc ${SP_WEB_SYSROOT}/include)
set(web_lib ${SP_WEB_SYSROOT}/lib)

function(sp_web_library name)
  cmake_parse_arguments(W "" "" "LIBS;INCLUDES;DEFINES" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(libs)
  foreach(l ${W_LIBS})
    list(APPEND libs ${web_lib}/lib${l}.a)
  endforeach()
  set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES "${libs}"
    INTERFACE_INCLUDE_DIRECTORIES "${web_inc};${W_INCLUDES}" INTERFACE_COMPILE_DEFINITIONS "${W_DEFINES}")
endfunction()

sp_web_library(SQLite::SQLite3 LIBS sqlite3)
sp_web_library(PkgConfig::XXHASH LIBS xxhash)
sp_web_library(nlohmann_json::nlohmann_json)
sp_web_library(glm::glm)
sp_web_library(spdlog::spdlog LIBS spdlog fmt DEFINES SPDLOG_COMPILED_LIB SPDLOG_FMT_EXTERNAL)
sp_web_library(SDL2::SDL2 LIBS SDL2 INCLUDES ${web_inc}/SDL2)
sp_web_library(OpenGL::GL)
sp_web_library(Threads::Threads)
sp_web_library(PkgConfig::IMGUI LIBS imgui INCLUDES ${web_inc}/imgui DEFINES IMGUI_IMPL_OPENGL_ES3)
sp_web_library(LinearMath LIBS LinearMath)
sp_web_library(BulletCollision LIBS BulletCollision LinearMath)
sp_web_library(BulletDynamics LIBS BulletDynamics BulletCollision LinearMath)
sp_web_library(Recast LIBS Recast)
sp_web_library(Detour LIBS Detour)
sp_web_library(DetourCrowd LIBS DetourCrowd Detour)
set(SP_THIRD_PARTY_INCLUDES ${web_inc}/bullet ${web_inc}/recastnavigation)

# Exceptions carry errors through the game as they do natively. This compiler's coroutines are the
# experimental ones (engine/core/routine.h), which it warns about at every co_await.
add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)

# Debian's stb is a compiled library natively; here its PNG writer is compiled from the header.
# (Written through a copy that changes only when the text does, so it is not rebuilt every configure.)
file(WRITE ${CMAKE_BINARY_DIR}/stb_image_write.cpp.in "#define STB_IMAGE_WRITE_IMPLEMENTATION\n#include <stb_image_write.h>\n")
configure_file(${CMAKE_BINARY_DIR}/stb_image_write.cpp.in ${CMAKE_BINARY_DIR}/stb_image_write.cpp COPYONLY)
add_library(sp_stb_image_write STATIC ${CMAKE_BINARY_DIR}/stb_image_write.cpp)
target_include_directories(sp_stb_image_write PRIVATE ${web_inc})
target_compile_options(sp_stb_image_write PRIVATE -w)

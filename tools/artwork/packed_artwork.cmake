# The editor's bitmaps packed into C++ source, for a library without resources:
# a packer built for and run on the build machine, writing into the build tree.
# R4M_PACKED_ARTWORK is the generated source; it includes "gui/packed_artwork.h",
# so source/ must be on its include path.
set(R4M_NATIVE_CXX g++ CACHE STRING "C++ compiler for programs the build runs on the build machine")
set(R4M_ARTWORK_PACKER ${CMAKE_BINARY_DIR}/native/pack_artwork)
set(R4M_PACKED_ARTWORK ${CMAKE_BINARY_DIR}/generated/packed_artwork.cpp)
get_filename_component(r4m_root ${CMAKE_CURRENT_LIST_DIR}/../.. ABSOLUTE)
# Globbed again at every build, so that a bitmap added to a set is noticed too.
file(GLOB r4m_bitmaps CONFIGURE_DEPENDS
  ${r4m_root}/resources/*.bmp ${r4m_root}/resources/150/*.bmp ${r4m_root}/resources/200/*.bmp)
add_custom_command(OUTPUT ${R4M_ARTWORK_PACKER}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/native
  COMMAND ${R4M_NATIVE_CXX} -std=c++17 -O2 -ffp-contract=off -Wall -Wextra -Werror
          -o ${R4M_ARTWORK_PACKER} ${CMAKE_CURRENT_LIST_DIR}/pack_artwork.cpp
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/pack_artwork.cpp ${r4m_root}/source/gui/packed_artwork.h
          ${r4m_root}/source/gui/image.h ${r4m_root}/resources/resource_ids.h
  COMMENT "Building the artwork packer with ${R4M_NATIVE_CXX}")
add_custom_command(OUTPUT ${R4M_PACKED_ARTWORK}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
  COMMAND ${R4M_ARTWORK_PACKER} ${r4m_root}/resources ${R4M_PACKED_ARTWORK}
  DEPENDS ${R4M_ARTWORK_PACKER} ${r4m_bitmaps}
  COMMENT "Packing the editor's bitmaps")

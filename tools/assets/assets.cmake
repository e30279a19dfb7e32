# verdano_add_asset_resources(<target>)
# Puts the pictures, sounds, fonts and licence records into <target> as Qt
# resources under ":/": ":/avatars/avatar_00.png", ":/flags/ua_flag.png",
# ":/board/tile.png", ":/sounds/tap.wav", ":/fonts/Roboto-Regular.ttf",
# ":/ui/icons.json", ":/licenses.json", ":/LICENSES.md". The SVG sources stay
# out; the app draws the PNGs.
set(VERDANO_ASSETS_ROOT ${CMAKE_CURRENT_LIST_DIR}/../../assets)

function(verdano_add_asset_resources target)
  set(root ${VERDANO_ASSETS_ROOT})
  file(GLOB files CONFIGURE_DEPENDS RELATIVE ${root}
    ${root}/avatars/*.png ${root}/flags/*.png ${root}/board/*.png ${root}/ui/*.png
    ${root}/ui/*.json ${root}/sounds/*.wav ${root}/fonts/*.ttf)
  list(APPEND files licenses.json LICENSES.md)
  list(SORT files)
  set(abs_files)
  foreach(f IN LISTS files)
    list(APPEND abs_files ${root}/${f})
  endforeach()
  # Binary assets compress badly and bloat generated sources: link them as data.
  qt_add_resources(${target} verdano_assets PREFIX "/" BASE ${root} BIG_RESOURCES
    FILES ${abs_files})
endfunction()

# Each candy map's preview scene runs headless in the game program, creating the map from its
# template (terrain, hardness map, sprite colliders, field box, background), without an error or
# warning in the log.
foreach(map Cream Cookie Cake Lollipop Donut Icecream)
  add_test(NAME e2e_maps_preview_${map}
           COMMAND vantor --headless --scene MapPreview${map} --frames 40 --seed 1
                   --settings ${CMAKE_BINARY_DIR}/e2e-maps-${map}-settings.json)
  set_tests_properties(e2e_maps_preview_${map} PROPERTIES LABELS e2e
                       FAIL_REGULAR_EXPRESSION "\\[error\\]|\\[warning\\]")
endforeach()

# Computer-vs-computer matches on every map (the autoplay run takes map seed mod 6, seeds 11 to
# 16): shots, craters, loose pieces and the end of each match, without an error or warning.
add_test(NAME e2e_maps_autoplay_every_map
         COMMAND vantor --headless --autoplay --matches 6 --seed 11 --frames 400000
                 --settings ${CMAKE_BINARY_DIR}/e2e-maps-autoplay-settings.json)
set_tests_properties(e2e_maps_autoplay_every_map PROPERTIES LABELS e2e TIMEOUT 300
                     FAIL_REGULAR_EXPRESSION "\\[error\\]|\\[warning\\]")

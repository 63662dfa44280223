include_guard(GLOBAL)

# fire_filing_module(<code> [UI_LINKS <target>...]): the two libraries of the filing module in
# the calling folder, named by its code ("chm"):
#   fire_<code>     its description, texts, kind table, rules, receipt cells, data sets and
#                   snapshots: every source of the folder and include/, without a window;
#   fire_<code>_ui  its windows: every source of ui/ and ui/include/, on the family's windows,
#                   with the further libraries UI_LINKS names.
function(fire_filing_module code)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "UI_LINKS")
  set(dir ${CMAKE_CURRENT_SOURCE_DIR})

  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/include/filings/${code}/*.h)
  add_library(fire_${code} STATIC ${sources})
  target_include_directories(fire_${code} PUBLIC ${dir}/include)
  target_link_libraries(fire_${code} PUBLIC fire_filings_family)
  fire_forbid_widgets(fire_${code})

  file(GLOB ui_sources CONFIGURE_DEPENDS ${dir}/ui/*.cpp ${dir}/ui/include/filings/${code}/ui/*.h)
  add_library(fire_${code}_ui STATIC ${ui_sources})
  target_include_directories(fire_${code}_ui PUBLIC ${dir}/ui/include)
  target_link_libraries(fire_${code}_ui PUBLIC fire_${code} fire_filings_ui PRIVATE ${arg_UI_LINKS})
endfunction()

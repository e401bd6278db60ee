# The start-up benchmark (bench/startup.sh): a yardstick window that links
# Qt Widgets only, and the first-result run, linked as the program is.
add_executable(gaussbench-startup-reference StartupReference.cpp)
target_link_libraries(gaussbench-startup-reference PRIVATE Qt6::Widgets)
gb_strict(gaussbench-startup-reference)

if(TARGET gaussbench)
  add_executable(gaussbench-first-result FirstResult.cpp)
  gb_link_like_program(gaussbench-first-result)
  gb_strict(gaussbench-first-result)
endif()

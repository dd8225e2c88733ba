# The module preset menu is a view of the GUI library.
target_link_libraries(tests_state PRIVATE vxgui)

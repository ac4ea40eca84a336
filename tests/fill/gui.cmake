# The window's tests: each tst_gui_*.cpp drives the real main window on the offscreen platform.
file(GLOB SCV_FILL_GUI_TESTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tst_gui_*.cpp)
foreach(source ${SCV_FILL_GUI_TESTS})
    get_filename_component(name ${source} NAME_WE)
    scv_add_test(${name} SOURCES ${source} LIBS scvfilltestsupport scvfillgui)
    add_dependencies(${name} scvdata scvfill)
endforeach()

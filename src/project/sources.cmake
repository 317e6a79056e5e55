# The ground every subsystem stands on: model catalogue, workspace, session, build settings.
target_sources(tessaro_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/build_settings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/model_catalogue.cpp
  ${CMAKE_CURRENT_LIST_DIR}/session.cpp
  ${CMAKE_CURRENT_LIST_DIR}/workspace.cpp
  ${CMAKE_CURRENT_LIST_DIR}/workspace_lock.cpp
)

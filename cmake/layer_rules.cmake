# The layers of the code and, for each, the layers it may link: the one place
# that says which way calls go. A layer may also use whatever the layers it
# links may use; everything not listed is refused (tests/layers checks the
# link graph against this list, docs/architecture.md draws it).
#
# A new folder of the client core is a new layer here and in src/CMakeLists.txt.
set(VERDANO_LAYER_RULES
  # standard C++ only
  "verdano_text:"
  "verdano_rules: verdano_text"
  "verdano_ai: verdano_rules"
  "verdano_word_list:"
  "verdano_platform: verdano_text"
  # the client core
  "verdano_dictionary: verdano_word_list verdano_ai"
  "verdano_locale: verdano_rules"
  "verdano_views: verdano_platform"
  "verdano_state: verdano_locale verdano_dictionary verdano_platform"
  "verdano_net: verdano_state"
  "verdano_board: verdano_net verdano_views"
  "verdano_menu: verdano_net verdano_views"
  "verdano_app: verdano_board verdano_menu"
  "verdano_core: verdano_app"
  # the Qt side of the app
  "verdano_platform_qt: verdano_platform"
  "verdano_app_qt: verdano_core verdano_platform_qt"
  # the server: of the client's code only the rules engine, the word lists and
  # the text helpers
  "verdano_server_protocol: verdano_text"
  "verdano_transport: verdano_server_protocol"
  "verdano_server_storage: verdano_text"
  "verdano_server_game: verdano_server_storage verdano_transport verdano_rules verdano_word_list verdano_text"
  "verdano_server_push: verdano_server_storage verdano_transport"
  "verdano_server_app: verdano_transport"
  "verdano_server_health: verdano_server_app verdano_server_storage"
)

# The connection calls into the game screen.
set(VERDANO_LINKS_verdano_state "verdano_locale;verdano_platform")
set(VERDANO_LINKS_verdano_net "verdano_state;verdano_board;nlohmann_json::nlohmann_json")
set(VERDANO_LINKS_verdano_board "verdano_net;verdano_views")
set(VERDANO_LIBRARIES "verdano_state;verdano_net;verdano_board")

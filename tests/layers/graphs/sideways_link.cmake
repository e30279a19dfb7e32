# The menu reaches into the game screen beside it.
set(VERDANO_LINKS_verdano_board "verdano_net;verdano_views")
set(VERDANO_LINKS_verdano_menu "verdano_net;verdano_board")
set(VERDANO_LIBRARIES "verdano_board;verdano_menu")

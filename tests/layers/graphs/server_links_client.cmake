# The server takes the client's connection along with the rules engine.
set(VERDANO_LINKS_verdano_server_game "verdano_server_storage;verdano_rules;verdano_word_list;verdano_net")
set(VERDANO_LIBRARIES "verdano_server_game")

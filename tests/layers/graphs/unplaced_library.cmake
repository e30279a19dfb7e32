# A new library that the rules do not place.
set(VERDANO_LINKS_verdano_extra "verdano_rules")
set(VERDANO_LIBRARIES "verdano_extra")

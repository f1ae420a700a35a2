# Writes the installed version where the updater reads it (Versjon.json of
# the program folder's Oppdatering/): the time of the install and no
# packages of its own yet, so that the first update takes them all.
# zs_versjonsfil is set by the install before this script runs.
string(TIMESTAMP zs_tid "%Y-%m-%dT%H:%M:%S")
file(WRITE "${zs_versjonsfil}" "{\n    \"timestamp\": \"${zs_tid}\",\n    \"pakker\": {}\n}\n")
message(STATUS "Installing: ${zs_versjonsfil}")

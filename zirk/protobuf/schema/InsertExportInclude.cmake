# Makes the generated header include the library's export header, so that the
# export macro that protoc writes before each class is defined wherever the
# header is included. The include goes to protoc's own insertion point.
# Usage: cmake -DHEADER=<file.pb.h> -DEXPORT_HEADER=<name_export.h> -P InsertExportInclude.cmake
file(READ "${HEADER}" text)
set(marker "// @@protoc_insertion_point(includes)")
string(FIND "${text}" "${marker}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${HEADER}: no includes insertion point")
endif()
string(REPLACE "${marker}" "#include \"${EXPORT_HEADER}\"\n${marker}" text "${text}")
file(WRITE "${HEADER}" "${text}")

# Writes a C++ source that holds files as byte arrays, for data the program carries inside
# itself (the window's icon images).
#   cmake -DOUTPUT=file.cpp -DHEADER=ui/x.h -DNAMESPACE=lumivex::ui -DARRAY=kName
#         -DINPUTS="a.png;b.png" -P embed-files.cmake
# The header declares: struct EmbeddedFile { const unsigned char* data; size_t size; };
#                      extern const EmbeddedFile ARRAY[]; extern const size_t ARRAYCount;
set(body "// Made at build time by cmake/embed-files.cmake; not edited by hand.\n")
string(APPEND body "#include \"${HEADER}\"\n\nnamespace ${NAMESPACE} {\n\nnamespace {\n")
set(index 0)
set(entries "")
foreach(input IN LISTS INPUTS)
  file(READ "${input}" hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "((0x[0-9a-f][0-9a-f],){24})" "\\1\n  " bytes "${bytes}")
  string(APPEND body "const unsigned char file${index}[] = {\n  ${bytes}\n};\n")
  string(APPEND entries "    {file${index}, sizeof file${index}},\n")
  math(EXPR index "${index} + 1")
endforeach()
string(APPEND body "\n}  // namespace\n\nconst EmbeddedFile ${ARRAY}[] = {\n${entries}};\n")
string(APPEND body "const size_t ${ARRAY}Count = ${index};\n\n}  // namespace ${NAMESPACE}\n")
file(WRITE "${OUTPUT}.new" "${body}")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")

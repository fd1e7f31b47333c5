// Helpers the web platform's JavaScript shares.

// A copy of text in the program's memory as UTF-8 (malloc'd; the caller frees it).
function orchardNewString(text) {
  var size = lengthBytesUTF8(text) + 1;
  var pointer = _malloc(size);
  stringToUTF8(text, pointer, size);
  return pointer;
}

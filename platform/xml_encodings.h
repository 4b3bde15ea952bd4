#pragma once

// Makes the XML parser read scripts saved in the code pages Windows editors
// write: windows-1250 to windows-1258 (also named cp1250 to cp1258),
// shift_jis, gbk (and gb2312), big5 and euc-kr, wherever the parser's own
// build cannot. Call after the parser is initialised; a second call adds
// nothing.
void AddSystemEncodings();

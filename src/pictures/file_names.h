#pragma once

#include <QString>

#include <filesystem>

namespace kp {

// The native path form used by the document and its reader and writer.
std::filesystem::path toDocumentPath(const QString& path);

// A name from a file dialog with the spaces at either end removed (only spaces: other blanks stay).
QString trimmedSpaces(const QString& name);

// The pictures the editor reads, by ending: all of them in the file dialogs, the dropped ones only where
// dropped says so (every other dropped file is read as a KP file).
struct PictureEnding {
    const char* ending; // lower case, without the dot
    bool dropped;
};
inline constexpr PictureEnding kPictureEndings[] = {{"bmp", true},  {"png", true},  {"jpg", true},
                                                    {"gif", true},  {"ico", false}, {"cur", false}};

// A name from a file dialog that may come in double quotes, without them.
QString withoutQuotes(QString name);

// True for a dropped file that goes to the picture import.
bool isPictureFileName(const QString& path);
// The patterns of every ending, in lower and upper case: "*.bmp ... *.BMP ...".
QString pictureFilePatterns();

} // namespace kp

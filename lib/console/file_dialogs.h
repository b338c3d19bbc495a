#pragma once
// The file dialogs of the option screens: loading a settings file chosen in the file selector,
// naming a file to save (with the question before one is overwritten), saving under a name
// with a short description, and saving a default configuration file in the default folder or
// the index's folder. The loaders and savers are the callers'; these dialogs only find and
// check the name, and never open a file they hand over for writing.

#include "platform/files.h"

#include <functional>
#include <string>
#include <string_view>

namespace veldor {

// Reads a settings file from a stream opened for reading; its result is the dialog's.
using FileLoader = std::function<int(plat::fs::Stream&)>;
// Reads a settings file from a binary handle opened for reading; its result is the dialog's.
using FileHandleLoader = std::function<int(plat::fs::File&)>;
// Writes a file under the full path given; its result is the dialog's.
using FileSaver = std::function<int(std::string_view)>;
// Writes a default configuration file under the full path given; any result is ignored.
using ConfigurationSaver = std::function<void(std::string_view)>;

// Asks for a file matching `mask` with `prompt` (starting in the default folder when
// `default_folder` is a file-prompt mode that has one), opens it for binary reading and gives
// it to `loader`. The loader's result; 17 when abandoned; 1 when no name was given.
int load_from_file(std::string_view prompt, const FileLoader& loader, std::string_view mask,
                   int default_folder);
// The same for a loader that reads a binary handle.
int load_handle_from_file(std::string_view prompt, const FileHandleLoader& loader,
                          std::string_view mask, int default_folder);
// The same with the file opened as a text stream; 0 when abandoned or no name was given.
int load_text_from_file(std::string_view prompt, const FileLoader& loader,
                        std::string_view mask, int default_folder);

// Asks for the name of a file to save, proposing the index's name with `extension` in the
// default folder (with `default_folder`), in the index's folder (the index on `drive`) or in
// the current folder. The chosen name comes back in `name` as a full path, with the extension
// when it begins with a letter. Unless `no_overwrite_question`, an existing file is saved over
// only after the user says so. 0 with the name chosen, or 17.
int ask_file_name(std::string& name, std::string_view extension, std::string_view prompt,
                  std::string_view mask, char drive, int default_folder,
                  int no_overwrite_question);

// Asks for a file name (as ask_file_name on the current drive), then for a short description
// of the `what` being saved (edited in `description`, at most 254 characters), and calls
// `saver` with the name. The saver's result, or 17 when abandoned (the description unchanged).
int save_with_description(std::string_view prompt, const FileSaver& saver,
                          std::string_view extension, std::string& description,
                          std::string_view what, std::string_view mask, int default_folder);

// Offers to save the default configuration file `file_name` (no folder) in the default folder
// (and then in the index's folder too) or in the index's folder only, and calls `saver` with
// each full path chosen. Nothing is saved when the menu is left with Esc.
void save_configuration_dialog(std::string_view file_name, const ConfigurationSaver& saver);

}  // namespace veldor

// Keeping a player's file that cannot be used: it is given a new name
// beside it ("<path>.<tag>", else "<path>.<tag>-2", "-3" ...), never
// replacing anything already there, so that nothing is lost and the old
// path is free for a new file.
#pragma once

#include <string>

// Renames path (a file or a folder) to the first free name; true with the
// new path in *pNewPath. On failure errno says why and path is untouched.
bool FileKeep_MoveAside(const std::string& path, const char* tag, std::string* pNewPath);
// Gives the file a second name (a hard link) beside it and leaves it where
// it is: when path is then replaced, the old contents stay under the new
// name. True with the new path in *pNewPath.
bool FileKeep_LinkAside(const std::string& path, const char* tag, std::string* pNewPath);
// Flushes the folder that holds path (its names), so that a file created or
// renamed in it stays so after a power cut. Errors are ignored: some file
// systems cannot flush a folder, and the rename itself has happened.
void FileKeep_SyncFolderOf(const std::string& path);

#include "console/win32/place_file.h"

#include <windows.h>
// After windows.h:
#include <knownfolders.h>
#include <shlobj.h>  // the known folders' flags; shell32 itself is loaded only where needed

#include <cstdlib>
#include <system_error>
#include <utility>

#include "console/win32/standard_streams.h"
#include "console/win32/wide_text.h"

namespace console::win32 {
namespace {

constexpr std::wstring_view FolderName = L"Dunmarrow";
constexpr std::wstring_view PlaceName = L"place";
constexpr std::wstring_view TemporaryPrefix = L"place.";
constexpr std::wstring_view TemporarySuffix = L".tmp";

std::wstring temporary_name_of(DWORD pid) {
  return std::wstring(TemporaryPrefix) + std::to_wstring(pid) + std::wstring(TemporarySuffix);
}

bool is_separator(wchar_t c) { return c == L'\\' || c == L'/'; }

// A drive's path (C:\...) or a share's (\\server\share\...): not one that depends on
// the drive or the directory the program happens to start in.
bool is_whole_path(std::wstring_view path) {
  if (path.size() >= 3 && path[1] == L':' && is_separator(path[2])) {
    return (path[0] >= L'A' && path[0] <= L'Z') || (path[0] >= L'a' && path[0] <= L'z');
  }
  return path.size() >= 3 && is_separator(path[0]) && is_separator(path[1]) && !is_separator(path[2]);
}

// The path as it may be shown on a console: no control character of it is sent.
std::string printable(std::wstring_view path) {
  std::string shown = utf8_of_wide(path);
  for (char& c : shown) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  }
  return shown;
}

bool is_directory(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Makes each missing directory of the whole `path`, below its drive or share.
bool make_directories(const std::wstring& path, DWORD& error) {
  std::size_t from = 3;  // past C:\ .
  if (is_separator(path[0])) {
    // Past \\server\share\ .
    from = path.find_first_of(L"\\/", 2);
    if (from != std::wstring::npos) from = path.find_first_of(L"\\/", from + 1);
    if (from == std::wstring::npos) from = path.size();
  }
  for (std::size_t end = path.find_first_of(L"\\/", from);; end = path.find_first_of(L"\\/", end + 1)) {
    const std::wstring part = path.substr(0, end);
    if (part.size() > from && !is_directory(part) && CreateDirectoryW(part.c_str(), nullptr) == 0 &&
        GetLastError() != ERROR_ALREADY_EXISTS) {
      error = GetLastError();
      return false;
    }
    if (end == std::wstring::npos) break;
  }
  if (is_directory(path)) return true;
  error = ERROR_DIRECTORY;
  return false;
}

// A file beside the place left by a game that was killed while it wrote: gone with
// its process, and never one that a game still running may be writing.
void remove_abandoned_files(const std::wstring& directory) {
  WIN32_FIND_DATAW entry{};
  const std::wstring pattern = directory + L"\\" + std::wstring(TemporaryPrefix) + L"*" + std::wstring(TemporarySuffix);
  const HANDLE search = FindFirstFileW(pattern.c_str(), &entry);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    const std::wstring_view name = entry.cFileName;
    if (!name.starts_with(TemporaryPrefix) || !name.ends_with(TemporarySuffix)) continue;
    const std::wstring_view digits =
        name.substr(TemporaryPrefix.size(), name.size() - TemporaryPrefix.size() - TemporarySuffix.size());
    if (digits.empty() || digits.size() > 9 || digits.find_first_not_of(L"0123456789") != std::wstring_view::npos) {
      continue;
    }
    const auto pid = static_cast<DWORD>(std::stoul(std::wstring(digits)));
    const HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, pid);
    if (process != nullptr) {
      const bool ended = WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
      CloseHandle(process);
      if (!ended) continue;
    } else if (GetLastError() != ERROR_INVALID_PARAMETER) {
      continue;  // a process there, not ours to look at
    }
    DeleteFileW((directory + L"\\" + std::wstring(name)).c_str());
  } while (FindNextFileW(search, &entry) != 0);
  FindClose(search);
}

// Asked of the shell only where the variable does not say, which it almost always does:
// the program then starts without loading shell32 and COM, and imports neither.
std::wstring known_local_app_data() {
  using GetFolder = HRESULT(WINAPI*)(REFKNOWNFOLDERID, DWORD, HANDLE, PWSTR*);
  using FreeMemory = void(WINAPI*)(void*);
  const HMODULE shell = LoadLibraryW(L"shell32.dll");
  const HMODULE com = LoadLibraryW(L"ole32.dll");
  // NOLINTBEGIN(cppcoreguidelines-pro-type-reinterpret-cast): GetProcAddress's way
  const auto get_folder = reinterpret_cast<GetFolder>(
      reinterpret_cast<void*>(shell != nullptr ? GetProcAddress(shell, "SHGetKnownFolderPath") : nullptr));
  const auto free_memory = reinterpret_cast<FreeMemory>(
      reinterpret_cast<void*>(com != nullptr ? GetProcAddress(com, "CoTaskMemFree") : nullptr));
  // NOLINTEND(cppcoreguidelines-pro-type-reinterpret-cast)
  std::wstring folder;
  wchar_t* path = nullptr;
  if (get_folder != nullptr && free_memory != nullptr &&
      SUCCEEDED(get_folder(FOLDERID_LocalAppData, KF_FLAG_DEFAULT, nullptr, &path))) {
    folder = path;
    free_memory(path);
  }
  return folder;
}

bool write_whole(HANDLE file, std::string_view bytes) {
  while (!bytes.empty()) {
    DWORD written = 0;
    if (WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) == 0 || written == 0) {
      return false;
    }
    bytes.remove_prefix(written);
  }
  return true;
}

void say(const std::string& line) { write_all(StandardStream::Error, "dunmarrow: " + line + "\n"); }

}  // namespace

std::wstring place_directory(const wchar_t* local_app_data, const std::wstring& known_folder) {
  std::wstring base;
  if (local_app_data != nullptr && is_whole_path(local_app_data)) {
    base = local_app_data;
  } else if (is_whole_path(known_folder)) {
    base = known_folder;
  } else {
    return {};
  }
  while (base.size() > 3 && is_separator(base.back())) base.pop_back();
  if (!is_separator(base.back())) base += L'\\';
  return base + std::wstring(FolderName);
}

PlaceAtStart open_place_at_start(bool new_story, bool (*accepts)(std::string_view record)) {
  // The variable where it is set, as Windows sets it at each log-on from the known
  // folder: the player may point it elsewhere (a copy of the game on a stick).
  const wchar_t* variable = _wgetenv(L"LOCALAPPDATA");  // NOLINT(concurrency-mt-unsafe): the one thread, so far
  const bool variable_says = variable != nullptr && is_whole_path(variable);
  const std::wstring directory = place_directory(variable, variable_says ? std::wstring() : known_local_app_data());
  std::string problem;
  PlaceAtStart start;
  start.file = PlaceFile::open(directory, problem);
  if (!start.file) {
    say("cannot keep the player's place: " + problem + "; the game goes on without it");
    return start;
  }
  if (new_story) {
    start.file->remove();
    return start;
  }
  PlaceFound found = start.file->read();
  const std::string path = printable(start.file->path());
  if (!found.problem.empty()) {
    say("the place kept in " + path + " is refused: " + found.problem + "; a new story begins");
  } else if (!found.record.empty() && !accepts(found.record)) {
    say("the place kept in " + path + " is not one this game knows; a new story begins");
  } else {
    start.record = std::move(found.record);
  }
  return start;
}

std::unique_ptr<PlaceFile> PlaceFile::open(const std::wstring& directory, std::string& problem) {
  if (directory.empty()) {
    problem = "no Local AppData folder to keep it in";
    return nullptr;
  }
  DWORD error = 0;
  if (!make_directories(directory, error)) {
    problem = printable(directory) + ": " + error_text(error);
    return nullptr;
  }
  remove_abandoned_files(directory);
  std::unique_ptr<PlaceFile> file(new PlaceFile(directory));
  // A directory that takes no new file (read-only, not ours, full) is found now, while
  // it can still be said, rather than at the first move.
  const HANDLE probe = CreateFileW(file->temporary_path_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                   FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (probe == INVALID_HANDLE_VALUE) {
    problem = printable(directory) + ": " + error_text(GetLastError());
    return nullptr;
  }
  CloseHandle(probe);
  file->start_writer();
  return file;
}

PlaceFile::PlaceFile(const std::wstring& directory)
    : path_(directory + L"\\" + std::wstring(PlaceName)),
      temporary_path_(directory + L"\\" + temporary_name_of(GetCurrentProcessId())) {}

PlaceFile::~PlaceFile() { finish(); }

PlaceFound PlaceFile::read() const {
  // The link itself is opened, never what it points to; a directory opens too, to be
  // refused with the rest.
  const HANDLE file =
      CreateFileW(path_.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                  OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND) return {};
    return {{}, error_text(error)};
  }
  PlaceFound found;
  BY_HANDLE_FILE_INFORMATION information{};
  if (GetFileInformationByHandle(file, &information) == 0) {
    found.problem = error_text(GetLastError());
  } else if ((information.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
    found.problem = "it is a link";
  } else if ((information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 || GetFileType(file) != FILE_TYPE_DISK) {
    found.problem = "it is not a regular file";
  } else if (information.nFileSizeHigh != 0 || information.nFileSizeLow > MostPlaceBytes) {
    found.problem = "it is too large";
  } else {
    // One byte more than a place may hold: a file grown since it was looked at shows.
    std::string bytes(MostPlaceBytes + 1, '\0');
    std::size_t got = 0;
    while (got < bytes.size()) {
      DWORD n = 0;
      if (ReadFile(file, bytes.data() + got, static_cast<DWORD>(bytes.size() - got), &n, nullptr) == 0) {
        found.problem = error_text(GetLastError());
        break;
      }
      if (n == 0) break;
      got += n;
    }
    if (found.problem.empty()) {
      bytes.resize(got);
      found = judged_place(std::move(bytes));
    }
  }
  CloseHandle(file);
  return found;
}

void PlaceFile::write_now(const std::string& record) {
  const wchar_t* temporary = temporary_path_.c_str();
  const HANDLE file = CreateFileW(temporary, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;  // the place kept before stays; the game plays on
  const bool written = write_whole(file, record) && FlushFileBuffers(file) != 0;
  CloseHandle(file);
  // Written through: the move is on the disk when it returns, as the record is.
  if (!written || MoveFileExW(temporary, path_.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) == 0) {
    DeleteFileW(temporary);
  }
}

// Not const: it removes the file this object stands for.
// NOLINTNEXTLINE(readability-make-member-function-const)
void PlaceFile::remove_now() { DeleteFileW(path_.c_str()); }

}  // namespace console::win32

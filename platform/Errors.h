#pragma once
#include <filesystem>
#include <stdexcept>
#include <string>

// The two kinds of failure the programs report in their error box and then carry
// on: a file operation that failed, and a text that is not a number or has no
// Shift-JIS form. Both carry the message shown to the user (UTF-8).
namespace platform {

class IoError : public std::runtime_error {
public:
    IoError(int code, const std::string& message)
        : std::runtime_error(message), code_(code), cause_(message) {}
    // The errno of the failed call, or 0 for a short read.
    int code() const { return code_; }
    // The text of the cause alone.
    const std::string& cause() const { return cause_; }
    // The file it befell; empty until named.
    const std::filesystem::path& file() const { return file_; }
    // The same failure naming its file: the cause, a line break and the path. A
    // failure that names a file already keeps it: the one met first is the one
    // that failed.
    IoError withFile(const std::filesystem::path& file) const;

    // The fixed text for an errno value: "ファイルが見つかりません" and the like.
    static IoError fromErrno(int err);
    // A read that ran past the end of a file.
    static IoError pastEnd();
    // A name that is a folder, a pipe or a device where a file belongs.
    static IoError notRegularFile();
    // A symbolic link whose file is not there (an unmounted share, say).
    static IoError danglingLink();
    // A file of another account that a save can neither write into nor replace.
    static IoError foreignFile();
    // A file system that refuses the lock a file is taken with.
    static IoError unlockable(int err);

private:
    int code_;
    std::string cause_;
    std::filesystem::path file_;
};

// The error naming its file by its name alone (IoError::withFile), unless its
// text names that file already: a bare "past the end" leaves the user guessing
// which file to look at.
IoError namingFile(const IoError& e, const std::filesystem::path& file);

// Runs `work` on `file`; an IoError it throws is thrown again naming the file as
// above.
template <class Work>
auto namingFile(const std::filesystem::path& file, Work&& work) -> decltype(work()) {
    try {
        return work();
    } catch (const IoError& e) {
        throw namingFile(e, file);
    }
}

class ConvertError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace platform

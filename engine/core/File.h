#pragma once

#include "engine/core/Base.h"
#include "platform/fs/FileHandle.h"

#include <cstdint>
#include <string>

namespace engine {

// A file of the program: binary reads and writes with Windows results in the error word, and the
// tokenizer that every text resource file is read with. After the first error the reads fail and
// the writes and seeks do nothing, so a caller can run a series of calls and test the word once.
class File : public Base {
public:
    static constexpr ClassId kClassId = 0x200A;
    // Access word: Windows access rights in the two high bits, the share mode below.
    static constexpr std::uint32_t kRead = 0x80000000;
    static constexpr std::uint32_t kWrite = 0x40000000;
    static constexpr std::uint32_t kShareRead = 1;
    // Creation dispositions with the Windows numbers.
    static constexpr std::uint32_t kCreateAlways = 2;
    static constexpr std::uint32_t kOpenExisting = 3;
    // The longest file name kept for messages.
    static constexpr std::size_t kMaxFileName = 19;
    static constexpr std::size_t kMaxToken = 31;

    static constexpr const char* kShowErrorFormat
        = "The following error occurred:\r\n\r\n%s\r\nFile: %s\r\nPath: %s\r\n\r\n"
          "Please consult the manual for trouble-shooting tips.";
    static constexpr const char* kExpectedNumber = "Expected a number";
    static constexpr const char* kNumberTooLarge = "Number is too large";
    static constexpr const char* kMissingWord = "Missing \"%s\".";

    File() = default;
    // Opens at once (Open).
    File(const char* folder, const char* name, std::uint32_t access, bool truncate);
    ~File() override;

    bool IsKindOf(std::uint32_t id) const override;
    ClassId GetClassId() const override;

    // Opens the existing file folder + name (joined as they stand). A missing file sets
    // kErrorFileNotFound, Windows error 13 sets kErrorFileInvalid, other failures the Windows error.
    bool Open(const char* folder, const char* name, std::uint32_t access, bool truncate);
    // Creates or opens with a Windows disposition; a failure keeps the Windows error.
    bool CreateForWrite(
        const char* folder, const char* name, std::uint32_t access, std::uint32_t flags, std::uint32_t disposition);
    // Closes the handle (true when it was closed); a failure to flush on close sets the error word
    // and answers false.
    bool Close();
    bool IsOpen() const { return handle_.IsOpen(); }

    // True only when the whole count was read. While an error is set, stores a zero byte at the
    // buffer and fails; the end of the file is not an error of its own.
    bool Read(void* buffer, std::size_t count);
    // False when the write failed or an earlier error is set (then nothing is written).
    bool Write(const void* buffer, std::size_t count);
    // Windows origins: 0 start, 1 current, 2 end. False on failure or while an error is set.
    bool Seek(std::int64_t offset, std::uint32_t origin);
    // 0 while an error is set; -1, with the error word set, on failure.
    std::int64_t Tell();
    // The last write time as a DOS date (high 16 bits) and time; 0 while an error is set or when
    // the query fails.
    std::uint32_t GetTimeStamp();
    std::size_t BytesTransferred() const { return transferred_; }
    const std::string& GetFileName() const { return fileName_; }
    // The folder that holds the file, as a full path of this system (the current folder until a
    // file was named).
    std::string GetFolder() const;
    // Names folder + name as the file that the error box tells of, as an open does (a writer that
    // goes through a temporary names the file it replaces).
    void NameFile(const char* folder, const char* name);

    // Shows the error word with the file's name and the folder that holds it, and clears the word;
    // 0 and nothing shown when no error is set.
    virtual int ShowError(std::uint32_t type, std::uint32_t flags);

    // The tokenizer. Reads skip "#" comments when asked: for tokens wherever a token would begin,
    // for lines when "#" is the first non-blank character.

    // The next non-empty line with leading blanks dropped and each run of whitespace inside it
    // folded to one blank; at most size - 1 characters, the rest left for the next call. False
    // when the file ended before a character was stored.
    bool ReadLine(std::string& line, std::size_t size, bool skipComments);
    // The characters up to the end of the current line, as they stand, without the blanks at
    // either end; at most size - 1 are kept and the rest of the line is dropped. The line feed is
    // consumed. False when the line held nothing.
    bool ReadRestOfLine(std::string& line, std::size_t size);
    // The next whitespace-separated token, upper-cased, at most kMaxToken characters (a longer
    // run goes on as the next token). False at the end of the file or while an error is set.
    bool ReadToken(std::string& token, bool skipComments);
    // The characters, upper-cased, up to the delimiter (consumed, not stored), at most kMaxToken.
    bool ReadTokenUntil(std::string& token, char delimiter, bool skipComments);
    // One character; a line feed counts a line. False at the end of the file.
    bool ReadChar(char& c);
    // Decimal numbers; on failure the result is not written and a syntax error is reported.
    bool ReadU16(std::uint16_t& result);
    bool ReadU32(std::uint32_t& result);
    bool ReadFloat(float& result);
    // Reads a token and reports a syntax error when it is another word (case ignored).
    bool Expect(const char* word);
    // Sets the syntax-error flag; reading goes on and the caller decides.
    void SyntaxError(const std::string& message);

    // Where the tokenizer stands, so that a reader that looked ahead can put back what it read:
    // the file position and the line counter.
    struct Mark {
        std::int64_t position = 0;
        std::uint32_t line = 0;
    };
    Mark Where();
    void GoBack(const Mark& mark);

    // Records that hold records (an object its list of objects, a select its commands) are read by
    // recursion. Each reader counts its level on the file it reads, so that it can refuse a depth
    // that would exhaust the stack before the file runs out.
    class Nesting {
    public:
        explicit Nesting(File& file)
            : file_(file)
        {
            ++file_.nesting_;
        }
        ~Nesting() { --file_.nesting_; }
        Nesting(const Nesting&) = delete;
        Nesting& operator=(const Nesting&) = delete;

    private:
        File& file_;
    };
    int NestingDepth() const { return nesting_; }

    bool HasSyntaxError() const { return syntaxError_; }
    const std::string& LastSyntaxError() const { return lastSyntaxError_; }
    std::uint32_t LineCount() const { return lineCounter_; }

protected:
    // Reads up to count bytes; a system failure sets the error word.
    bool ReadSome(void* buffer, std::size_t count, std::size_t& transferred);

private:
    bool OpenHandle(
        const char* folder, const char* name, std::uint32_t access, platform::fs::FileHandle::Disposition disposition);
    void PutBack(char c);
    void SkipToLineEnd();
    // Skips whitespace and, when asked, comments; false at the end of the file.
    bool SkipBlanks(char& first, bool skipComments);
    // The digits of a number: value, whether it overflowed `limit`, and whether a digit, sign or
    // point was seen. Floats take a sign and a fraction.
    bool ReadNumber(std::uint64_t limit, bool real, std::uint64_t& whole, float& value);

    std::string fileName_;
    std::string folder_;
    platform::fs::FileHandle handle_;
    std::size_t transferred_ = 0;
    std::uint32_t lineCounter_ = 0;
    bool syntaxError_ = false;
    std::string lastSyntaxError_;
    int nesting_ = 0;
};

} // namespace engine

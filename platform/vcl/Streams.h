// VCL-shaped byte streams: TStream, TMemoryStream and TFileStream.
#pragma once

#include <vector>

#include "platform/vcl/System.h"

enum TSeekOrigin { soFromBeginning = 0, soFromCurrent = 1, soFromEnd = 2 };

// File modes of TFileStream: one access mode or'ed with one share mode;
// fmCreate creates (or empties) the file and denies writing to others while open.
constexpr Word fmCreate = 0xFFFF;
constexpr Word fmOpenRead = 0x0000;
constexpr Word fmOpenWrite = 0x0001;
constexpr Word fmOpenReadWrite = 0x0002;
constexpr Word fmShareCompat = 0x0000;
constexpr Word fmShareExclusive = 0x0010;
constexpr Word fmShareDenyWrite = 0x0020;
constexpr Word fmShareDenyRead = 0x0030;
constexpr Word fmShareDenyNone = 0x0040;

class TStream : public TObject {
 public:
  // Reads up to count bytes; returns how many were read.
  virtual int Read(void* buffer, int count) = 0;
  // Writes up to count bytes; returns how many were written.
  virtual int Write(const void* buffer, int count) = 0;
  // Moves the position; returns the new position.
  virtual Int64 Seek(Int64 offset, int origin) = 0;

  Int64 Position() { return Seek(0, soFromCurrent); }
  void SetPosition(Int64 pos) { Seek(pos, soFromBeginning); }
  virtual Int64 Size();
  virtual void SetSize(Int64 newSize);

  // Read or write exactly count bytes; a short transfer raises EReadError /
  // EWriteError.
  void ReadBuffer(void* buffer, int count);
  void WriteBuffer(const void* buffer, int count);
  // Copies count bytes from source's position, or the whole source from its
  // beginning when count is 0. Returns the number of bytes copied.
  Int64 CopyFrom(TStream* source, Int64 count);
};

class TMemoryStream : public TStream {
 public:
  TMemoryStream() = default;
  int Read(void* buffer, int count) override;
  int Write(const void* buffer, int count) override;
  Int64 Seek(Int64 offset, int origin) override;
  Int64 Size() override { return static_cast<Int64>(data_.size()); }
  void SetSize(Int64 newSize) override;

  void* Memory() { return data_.data(); }
  const void* Memory() const { return data_.data(); }
  const std::vector<char>& Bytes() const { return data_; }
  void Clear();
  void LoadFromStream(TStream* source);
  void SaveToStream(TStream* target);
  // File names are code-page-1250 text.
  void LoadFromFile(const AnsiString& fileName);
  void SaveToFile(const AnsiString& fileName);

 private:
  std::vector<char> data_;
  Int64 pos_ = 0;
};

// A stream over an open file. The share modes are honoured between all
// streams of this machine: a file open with fmShareDenyWrite, fmShareExclusive
// or fmCreate cannot be opened for writing (or with a deny-write share) by
// anybody else until it is closed.
class TFileStream : public TStream {
 public:
  // Raises EFOpenError (or EFCreateError for fmCreate) with the system's
  // reason when the file cannot be opened in that mode.
  TFileStream(const AnsiString& fileName, Word mode);
  ~TFileStream() override;
  TFileStream(const TFileStream&) = delete;
  TFileStream& operator=(const TFileStream&) = delete;

  int Read(void* buffer, int count) override;
  int Write(const void* buffer, int count) override;
  Int64 Seek(Int64 offset, int origin) override;
  void SetSize(Int64 newSize) override;

  const AnsiString& FileName() const { return fileName_; }
  int Handle() const { return fd_; }
  // Forces the written bytes to the disk.
  bool Flush();

 private:
  AnsiString fileName_;
  int fd_ = -1;
};

/*
 * Implements byte streams over memory and over POSIX files. The base class builds size, exact
 * transfers and copying out of Read, Write and Seek. A memory stream keeps a vector and a
 * position; a file stream keeps a descriptor, and opening one turns the VCL mode into open flags
 * and, for the deny shares, a lock on the whole file that goes when the stream is closed. Read and
 * Write answer a short count on failure, which ReadBuffer and WriteBuffer turn into an exception.
 */
#include "platform/vcl/Streams.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/win/Codepage.h"
#include "platform/win/FileSystem.h"

// Measures by seeking to the end and back, so the position is the same afterwards; TFileStream
// uses this version.
Int64 TStream::Size() {
  const Int64 pos = Seek(0, soFromCurrent);
  const Int64 size = Seek(0, soFromEnd);
  Seek(pos, soFromBeginning);
  return size;
}

// A stream that cannot be resized ignores the request; the memory and file streams override this.
void TStream::SetSize(Int64) {}

void TStream::ReadBuffer(void* buffer, int count) {
  if (count > 0 && Read(buffer, count) != count) throw EReadError("Chyba při čtení z proudu");
}

void TStream::WriteBuffer(const void* buffer, int count) {
  if (count > 0 && Write(buffer, count) != count) throw EWriteError("Chyba při zápisu do proudu");
}

Int64 TStream::CopyFrom(TStream* source, Int64 count) {
  // A count of 0 does not mean "nothing": the source is rewound and copied whole. A caller that
  // computes a length has to test for zero itself.
  if (count == 0) {
    source->SetPosition(0);
    count = source->Size();
  }
  const Int64 total = count;
  // The copy goes in pieces of at most 1048577 bytes, so 3000000 bytes take three rounds: 1048577,
  // 1048577 and 902846.
  std::vector<char> buf(static_cast<size_t>(std::min<Int64>(count, 1 << 20)) + 1);
  while (count > 0) {
    const int n = static_cast<int>(std::min<Int64>(count, static_cast<Int64>(buf.size())));
    source->ReadBuffer(buf.data(), n);
    WriteBuffer(buf.data(), n);
    count -= n;
  }
  return total;
}

// ---------------------------------------------------------------------------

int TMemoryStream::Read(void* buffer, int count) {
  // Seek lets the position pass the end; reading there gives 0 bytes.
  if (count <= 0 || pos_ >= static_cast<Int64>(data_.size())) return 0;
  const Int64 n = std::min<Int64>(count, static_cast<Int64>(data_.size()) - pos_);
  std::memcpy(buffer, data_.data() + pos_, static_cast<size_t>(n));
  pos_ += n;
  return static_cast<int>(n);
}

int TMemoryStream::Write(const void* buffer, int count) {
  if (count <= 0) return 0;
  const Int64 end = pos_ + count;
  // A write may begin past the end, and resize fills the gap with zeroes: with 4 bytes held and
  // the position at 10, writing 2 bytes gives 12, of which bytes 4 to 9 are zero.
  if (end > static_cast<Int64>(data_.size())) {
    // At least doubling the capacity keeps a long run of small writes from copying the data each
    // time.
    if (end > static_cast<Int64>(data_.capacity())) data_.reserve(std::max<size_t>(static_cast<size_t>(end), data_.capacity() * 2));
    data_.resize(static_cast<size_t>(end));
  }
  std::memcpy(data_.data() + pos_, buffer, static_cast<size_t>(count));
  pos_ = end;
  return count;
}

Int64 TMemoryStream::Seek(Int64 offset, int origin) {
  Int64 base = 0;
  if (origin == soFromCurrent) base = pos_;
  else if (origin == soFromEnd) base = static_cast<Int64>(data_.size());
  pos_ = std::max<Int64>(0, base + offset);
  return pos_;
}

void TMemoryStream::SetSize(Int64 newSize) {
  data_.resize(static_cast<size_t>(std::max<Int64>(0, newSize)));
  if (pos_ > newSize) pos_ = std::max<Int64>(0, newSize);
}

void TMemoryStream::Clear() {
  data_.clear();
  data_.shrink_to_fit();
  pos_ = 0;
}

void TMemoryStream::LoadFromStream(TStream* source) {
  // The source is read from its beginning wherever it stood, and this stream ends up at position
  // 0, ready for reading.
  source->SetPosition(0);
  const Int64 n = source->Size();
  SetSize(n);
  pos_ = 0;
  if (n > 0) source->ReadBuffer(data_.data(), static_cast<int>(n));
}

void TMemoryStream::SaveToStream(TStream* target) {
  // The whole content is written whatever pos_ is, starting at the target's current position.
  if (!data_.empty()) target->WriteBuffer(data_.data(), static_cast<int>(data_.size()));
}

void TMemoryStream::LoadFromFile(const AnsiString& fileName) {
  TFileStream f(fileName, fmOpenRead | fmShareDenyNone);
  LoadFromStream(&f);
}

void TMemoryStream::SaveToFile(const AnsiString& fileName) {
  TFileStream f(fileName, fmCreate);
  SaveToStream(&f);
}

// ---------------------------------------------------------------------------

namespace {

AnsiString SystemReason(int err) { return Utf8ToCp1250(std::strerror(err)); }

// Whole-file open-file-description lock: a read lock for a deny-write sharer
// that only reads, a write lock for one that writes too. Returns false when a
// conflicting lock is held by another open file.
bool TryLock(int fd, short type) { return platform::LockWholeFile(fd, type) == 0; }

// True when some other open file holds a deny-write share of the file.
bool WriteDenied(int fd) {
  struct flock fl;
  // The zeroes matter: l_start and l_len of 0 cover the whole file, and the F_OFD commands refuse
  // an l_pid other than 0.
  std::memset(&fl, 0, sizeof fl);
  fl.l_type = F_WRLCK;
  fl.l_whence = SEEK_SET;
  // Asks whether a write lock could be placed, without placing it. The kernel sets l_type to
  // F_UNLCK if so; a read lock held elsewhere conflicts as well, so both kinds of deny-write share
  // are noticed.
  if (fcntl(fd, F_OFD_GETLK, &fl) != 0) return false;
  return fl.l_type != F_UNLCK;
}

}  // namespace

TFileStream::TFileStream(const AnsiString& fileName, Word mode) : fileName_(fileName) {
  const std::string path = platform::NativePath(fileName.str());
  // fmCreate has all bits set, so the masks below would make access 3 and share 0xF0 of it; it has
  // to be recognised as a whole first.
  const bool create = mode == fmCreate;
  const int access = create ? fmOpenReadWrite : (mode & 0x0003);
  const int share = create ? fmShareExclusive : (mode & 0x00F0);
  int flags = O_CLOEXEC;
  flags |= access == fmOpenWrite ? O_WRONLY : access == fmOpenReadWrite ? O_RDWR : O_RDONLY;
  // O_TRUNC is left out because the file may be in use: its content must survive until the lock is
  // held, and ftruncate empties it below.
  if (create) flags |= O_CREAT;
  // A deny-write share held only for reading still needs a descriptor that
  // can carry a read lock; an O_RDONLY one can.
  fd_ = ::open(path.c_str(), flags, 0644);
  if (fd_ < 0) {
    // Building the message may change errno, so it is saved first.
    const int err = errno;
    const AnsiString msg = (create ? "Nelze vytvořit soubor " : "Nelze otevřít soubor ") + fileName + ". " + SystemReason(err);
    if (create) throw EFCreateError(msg);
    throw EFOpenError(msg);
  }
  const bool writes = access != fmOpenRead;
  const bool denyWrite = share == fmShareDenyWrite || share == fmShareExclusive || share == fmShareDenyRead;
  bool ok = true;
  if (denyWrite) {
    // Read locks do not conflict with each other, so several readers with fmShareDenyWrite can
    // have the file open together.
    ok = TryLock(fd_, writes ? F_WRLCK : F_RDLCK);
  } else if (writes) {
    // A writer that denies nothing leaves no lock behind; it asks whether another open file holds
    // one.
    ok = !WriteDenied(fd_);
  }
  // The destructor does not run when the constructor throws, so the failing paths close the
  // descriptor themselves.
  if (!ok) {
    ::close(fd_);
    fd_ = -1;
    const AnsiString msg = (create ? "Nelze vytvořit soubor " : "Nelze otevřít soubor ") + fileName +
                           ". Soubor je používán jiným procesem.";
    if (create) throw EFCreateError(msg);
    throw EFOpenError(msg);
  }
  if (create && ::ftruncate(fd_, 0) != 0) {
    const int err = errno;
    ::close(fd_);
    fd_ = -1;
    throw EFCreateError("Nelze vytvořit soubor " + fileName + ". " + SystemReason(err));
  }
}

TFileStream::~TFileStream() {
  if (fd_ >= 0) ::close(fd_);
}

int TFileStream::Read(void* buffer, int count) {
  if (count <= 0) return 0;
  char* p = static_cast<char*>(buffer);
  int done = 0;
  // One read may deliver less than was asked for, so the loop goes on until count is reached; end
  // of file or an error shows as a short count.
  while (done < count) {
    const ssize_t n = ::read(fd_, p + done, static_cast<size_t>(count - done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<int>(n);
  }
  return done;
}

int TFileStream::Write(const void* buffer, int count) {
  if (count <= 0) return 0;
  const char* p = static_cast<const char*>(buffer);
  int done = 0;
  while (done < count) {
    const ssize_t n = ::write(fd_, p + done, static_cast<size_t>(count - done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<int>(n);
  }
  return done;
}

Int64 TFileStream::Seek(Int64 offset, int origin) {
  const int whence = origin == soFromCurrent ? SEEK_CUR : origin == soFromEnd ? SEEK_END : SEEK_SET;
  const off_t r = ::lseek(fd_, static_cast<off_t>(offset), whence);
  return r < 0 ? -1 : static_cast<Int64>(r);
}

void TFileStream::SetSize(Int64 newSize) {
  if (::ftruncate(fd_, static_cast<off_t>(newSize)) != 0)
    throw EWriteError("Nelze změnit velikost souboru " + fileName_ + ". " + SystemReason(errno));
  // ftruncate does not move the offset; left past the new end, the next write would leave a gap of
  // zeroes.
  if (Position() > newSize) Seek(newSize, soFromBeginning);
}

bool TFileStream::Flush() { return ::fsync(fd_) == 0; }

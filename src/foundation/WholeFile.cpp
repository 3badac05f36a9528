#include "foundation/WholeFile.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
	std::string systemReason(int error)
	{
		return std::strerror(error);
	}

	// The folder the path lies in, "." for a bare name.
	std::string folderOf(const std::string &path)
	{
		const size_t slash = path.find_last_of('/');
		if(slash == std::string::npos)
			return ".";
		return slash == 0 ? "/" : path.substr(0, slash);
	}

	std::string nameOf(const std::string &path)
	{
		const size_t slash = path.find_last_of('/');
		return slash == std::string::npos ? path : path.substr(slash + 1);
	}

	// A new file beside the path, hidden by its leading dot, made here and
	// nowhere else (never one that was there already). -1 with the reason
	// when the folder takes none.
	int makeBeside(const std::string &path, std::string &made, std::string &reason)
	{
		const std::string folder = folderOf(path);
		const std::string stem = (folder == "/" ? "/" : folder + "/") + "." + nameOf(path) + ".part-"
			+ std::to_string(getpid()) + "-";
		for(int attempt = 0; attempt < 100; ++attempt)
		{
			made = stem + std::to_string(attempt);
			const int descriptor = open(made.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
			if(descriptor >= 0)
				return descriptor;
			if(errno != EEXIST)
				break;
		}
		reason = "cannot make a file in the folder " + folder + ": " + systemReason(errno);
		return -1;
	}

	// The rename itself is on the disk once the folder is: best effort, as a
	// folder that cannot be opened for it still holds the file.
	void flushFolder(const std::string &path)
	{
		const int folder = open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
		if(folder < 0)
			return;
		fsync(folder);
		close(folder);
	}

	// The bytes in a new file beside the path, flushed to the disk: the
	// file that then takes the name. Nothing is left behind when it fails.
	bool writePart(const std::string &path, const std::string &bytes, std::string &part, std::string &reason)
	{
		const int descriptor = makeBeside(path, part, reason);
		if(descriptor < 0)
			return false;
		std::string problem;
		bool written = WholeFile::writeAll(descriptor, bytes, problem);
		if(written && fsync(descriptor) != 0)
		{
			problem = systemReason(errno);
			written = false;
		}
		if(close(descriptor) != 0 && written)
		{
			problem = systemReason(errno);
			written = false;
		}
		if(!written)
		{
			unlink(part.c_str());
			reason = "writing failed: " + problem;
			return false;
		}
		return true;
	}
}

namespace WholeFile {
	bool writeAll(int descriptor, const std::string &bytes, std::string &reason)
	{
		size_t done = 0;
		while(done < bytes.size())
		{
			const ssize_t written = ::write(descriptor, bytes.data() + done, bytes.size() - done);
			if(written < 0 && errno == EINTR)
				continue;
			if(written <= 0)
			{
				// A write that takes nothing and says nothing is a full disk.
				reason = systemReason(written < 0 ? errno : ENOSPC);
				return false;
			}
			done += static_cast<size_t>(written);
		}
		return true;
	}

	bool write(const std::string &path, const std::string &bytes, std::string &reason)
	{
		// Renaming over a device or a folder would put a file in its place.
		struct stat existing;
		if(lstat(path.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode))
		{
			reason = "it is not a file, and only a file is written over";
			return false;
		}
		std::string part;
		if(!writePart(path, bytes, part, reason))
			return false;
		if(rename(part.c_str(), path.c_str()) != 0)
		{
			reason = "the new file cannot take its name: " + systemReason(errno);
			unlink(part.c_str());
			return false;
		}
		flushFolder(path);
		return true;
	}

	std::string numbered(const std::string &stem, uint64_t copy, const std::string &extension)
	{
		return copy <= 1 ? stem + extension : stem + "-" + std::to_string(copy) + extension;
	}

	std::string writeNew(const std::string &stem, const std::string &extension, const std::string &bytes,
		std::string &reason)
	{
		std::string part;
		if(!writePart(stem + extension, bytes, part, reason))
			return "";
		for(uint64_t copy = 1; copy <= mostCopies; ++copy)
		{
			const std::string path = numbered(stem, copy, extension);
			// A second name for the file is made only where no file has it,
			// in one step: another game writing into the folder at the same
			// moment takes the next name, and nothing is written over.
			if(link(part.c_str(), path.c_str()) == 0)
			{
				unlink(part.c_str());
				flushFolder(path);
				return path;
			}
			if(errno == EEXIST)
				continue;
			// A file system that gives a file one name only: the name is
			// looked for first, then taken.
			struct stat existing;
			if(lstat(path.c_str(), &existing) == 0)
				continue;
			if(rename(part.c_str(), path.c_str()) == 0)
			{
				flushFolder(path);
				return path;
			}
			reason = "the new file cannot take its name: " + systemReason(errno);
			unlink(part.c_str());
			return "";
		}
		unlink(part.c_str());
		reason = "the names " + numbered(stem, 1, extension) + " to " + numbered(stem, mostCopies, extension)
			+ " are all taken";
		return "";
	}
	bool read(const std::string &path, size_t limit, std::string &bytes, std::string &reason)
	{
		const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
		if(descriptor < 0)
		{
			reason = "cannot be read: " + systemReason(errno);
			return false;
		}
		bytes.clear();
		// Room for the whole file at once: growing a string of megabytes
		// step by step touches fresh memory again at every step, and the
		// first touch of memory is what a load costs most.
		struct stat status;
		if(fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0
			&& static_cast<uint64_t>(status.st_size) <= limit)
			bytes.reserve(static_cast<size_t>(status.st_size));
		char chunk[65536];
		bool ok = true;
		for(;;)
		{
			const ssize_t got = ::read(descriptor, chunk, sizeof(chunk));
			if(got < 0 && errno == EINTR)
				continue;
			if(got < 0)
			{
				reason = "cannot be read: " + systemReason(errno);
				ok = false;
				break;
			}
			if(got == 0)
				break;
			if(bytes.size() + static_cast<size_t>(got) > limit)
			{
				reason = "is longer than " + std::to_string(limit) + " bytes";
				ok = false;
				break;
			}
			bytes.append(chunk, static_cast<size_t>(got));
		}
		close(descriptor);
		return ok;
	}
}

#include "app/RecordingTarget.h"

#include "foundation/GameFolders.h"
#include "foundation/Log.h"
#include "foundation/WholeFile.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace RecordingTarget {
	const std::string extension = ".velmor-replay";

	std::string baseName(std::time_t start, uint32_t seed)
	{
		std::tm local{};
		localtime_r(&start, &local);
		char stamp[32];
		std::strftime(stamp, sizeof(stamp), "%Y-%m-%d-%H%M", &local);
		return std::string(stamp) + "-seed-" + std::to_string(seed);
	}

	std::string prepare(std::time_t start, uint32_t seed, const std::string &side)
	{
		const std::string &folder = GameFolders::forThisRun().recordings();
		const std::string path = freePath(folder, baseName(start, seed) + (side.empty() ? "" : "-" + side), extension);
		if(path.empty())
			Log::warning("Cannot make the folder " + folder + " for the replay; the match is not recorded");
		return path;
	}

	std::string freePath(const std::string &folder, const std::string &base, const std::string &extension)
	{
		std::error_code error;
		fs::create_directory(folder, error);
		if(error || !fs::is_directory(folder))
			return "";
		// Two matches started in the same minute from the same seed keep a
		// file each: the count goes on until a name is free, so an older
		// recording is never written over.
		const std::string stem = folder + base;
		std::string path = WholeFile::numbered(stem, 1, extension);
		for(uint64_t copy = 2; fs::exists(path, error); ++copy)
			path = WholeFile::numbered(stem, copy, extension);
		return path;
	}
}

/*
 * Reads a block from the file's end, cuts out the last line and takes the step from it.
 */
#include "session/RecordingEnd.h"

#include "foundation/DecimalNumber.h"

#include <fstream>
#include <limits>
#include <sstream>
#include <vector>

int32_t recordedLastStep(const std::string &path)
{
	std::ifstream in(path, std::ios::binary);
	if(!in)
		return -1;
	// The end record is short: the last bytes of the file hold it whole.
	const std::streamoff tail = 256;
	in.seekg(0, std::ios::end);
	const std::streamoff size = in.tellg();
	if(size <= 0)
		return -1;
	// A file of 1000 bytes is read from 744, a shorter one than the tail from 0.
	const std::streamoff from = size > tail ? size - tail : 0;
	in.seekg(from);
	std::string text(static_cast<size_t>(size - from), '\0');
	in.read(&text[0], static_cast<std::streamsize>(text.size()));
	// Without its final newline the last line may be incomplete, so it is refused.
	if(!in || text.back() != '\n')
		return -1;
	text.pop_back();
	const size_t start = text.rfind('\n');
	std::istringstream line(start == std::string::npos ? text : text.substr(start + 1));
	std::string word, step, result, more;
	uint64_t number = 0;
	// Exactly three words pass: "end 1200 white" gives 1200, while a fourth word gives -1.
	if(!(line >> word >> step >> result) || line >> more || word != "end"
		|| !parseDecimal(step, std::numeric_limits<int32_t>::max(), number))
		return -1;
	return static_cast<int32_t>(number);
}

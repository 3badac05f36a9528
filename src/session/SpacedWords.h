#pragma once

#include <cstddef>
#include <vector>

// Recordings and saves put the words of a line one space apart, with none at
// either end, so that a line has one way to be written and a hand-edited file
// that strays is refused rather than read otherwise.
//
// Adds the line's words to words (a view or a copy of each part, as Word
// takes it) and gives nothing, or gives why the line breaks the rule.
template <class Word, class Line>
const char *splitSpacedWords(const Line &line, std::vector<Word> &words)
{
	size_t start = 0;
	for(size_t i = 0; i <= line.size(); ++i)
		if(i == line.size() || line[i] == ' ')
		{
			if(i == start)
				return line.empty() ? "an empty line"
					: "words are separated by single spaces, with none at the start or the end of a line";
			words.push_back(Word(line.substr(start, i - start)));
			start = i + 1;
		}
	return nullptr;
}

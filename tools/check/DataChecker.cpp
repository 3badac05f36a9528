#include "DataChecker.h"

#include "foundation/ResourcePaths.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

ContentReport checkDataSet(const std::string &resourcesDir)
{
	// In the order the game loads: behaviours, chess set, pictures, Buttons.
	ContentReport report;
	std::unique_ptr<BehaviourList> behaviours = loadBehaviours(&report, resourcesDir);
	std::unique_ptr<ChessSet> chessSet = loadChessSet(&report, resourcesDir);
	const int sheetWidth = pictureWidth(relocateResource(ResourcePaths::pieceSpritesFile, resourcesDir));
	checkChessSet(*behaviours, *chessSet, resourcesDir, sheetWidth, report);
	checkPictures(resourcesDir, report);
	const std::string buttonPath = relocateResource(ResourcePaths::buttonListFile, resourcesDir);
	checkButtons(readButtonList(buttonPath, &report), buttonPath, report);

	// A piece file listed twice is read twice: say each thing once.
	std::set<std::tuple<std::string, int, ContentIssue::Severity, std::string>> seen;
	ContentReport once;
	for(const ContentIssue &issue : report)
		if(seen.emplace(issue.file, issue.line, issue.severity, issue.message).second)
			once.push_back(issue);
	report.swap(once);

	// The readers note issues while reading and the checks after, so one
	// file's lines come in two runs: put each file's lines in order, files
	// in the order they were first named.
	std::map<std::string, size_t> fileOrder;
	for(const ContentIssue &issue : report)
		fileOrder.emplace(issue.file, fileOrder.size());
	std::stable_sort(report.begin(), report.end(), [&fileOrder](const ContentIssue &a, const ContentIssue &b)
	{
		size_t fileA = fileOrder[a.file], fileB = fileOrder[b.file];
		return fileA != fileB ? fileA < fileB : a.line < b.line;
	});
	return report;
}

std::string formatIssue(const ContentIssue &issue)
{
	std::string text = issue.file;
	if(issue.line > 0)
		text += ":" + std::to_string(issue.line);
	text += issue.severity == ContentIssue::Severity::Error ? ": error: " : ": warning: ";
	return text + issue.message;
}

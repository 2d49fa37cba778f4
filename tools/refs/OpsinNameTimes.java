// Times libopsin-java on a list of names, one name at a time in one JVM, for
// the name-to-structure benchmark's peer (tools/bench-peers.py):
//
//     java -cp /usr/share/java/opsin-cli.jar tools/refs/OpsinNameTimes.java NAMES PREFIX [EACH]
//
// Reads one name a line, converts the whole list once to warm the JVM, then
// times each name's conversion to SMILES and prints p50, p95 and the maximum
// in milliseconds in the benchmarks' form "case  n  time  ms", the cases named
// PREFIX p50/p95/max, and the count of names without a structure. With EACH,
// writes each name and its time there, "name<TAB>ms", in the list's order.
import java.io.PrintWriter;
import java.nio.file.Files;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.Collections;
import java.util.List;
import uk.ac.cam.ch.wwmm.opsin.NameToStructure;

public class OpsinNameTimes {
    public static void main(String[] args) throws Exception {
        List<String> names = new ArrayList<>();
        for (String line : Files.readAllLines(Paths.get(args[0])))
            if (!line.isEmpty()) names.add(line);
        NameToStructure opsin = NameToStructure.getInstance();
        for (String name : names) opsin.parseToSmiles(name);
        List<Double> times = new ArrayList<>();
        int failed = 0;
        for (String name : names) {
            long start = System.nanoTime();
            String smiles = opsin.parseToSmiles(name);
            times.add((System.nanoTime() - start) / 1e6);
            if (smiles == null) ++failed;
        }
        if (args.length > 2) {
            try (PrintWriter each = new PrintWriter(args[2])) {
                for (int i = 0; i < names.size(); ++i) each.println(names.get(i) + "\t" + times.get(i));
            }
        }
        Collections.sort(times);
        int n = times.size();
        String prefix = args[1];
        System.out.printf("%-44s %10d %12.3f ms%n", prefix + " p50 (names)", n, times.get((int) (0.5 * (n - 1))));
        System.out.printf("%-44s %10d %12.3f ms%n", prefix + " p95 (names)", n, times.get((int) (0.95 * (n - 1))));
        System.out.printf("%-44s %10d %12.3f ms%n", prefix + " max (names)", n, times.get(n - 1));
        System.err.printf("%d of %d names without a structure%n", failed, n);
    }
}
